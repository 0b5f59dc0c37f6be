#include "app/ScriptListSteps.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/ScriptRunner.h"
#include "qsl/RowsModel.h"

namespace {
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The quoted keys of a step from its word at first on.
std::vector<std::string> Keys(const TScriptTokens& t, std::size_t first) {
  std::vector<std::string> keys;
  for (std::size_t i = first; i < t.size(); ++i) {
    if (!t[i].quoted) StepFailed("quoted keys", t[i].text);
    keys.push_back(TrimRight(t[i].text));
  }
  return keys;
}

struct TListWidgets {
  QTableView* view;
  TRowsModel* model;
};

TListWidgets ListOf(QWidget* dialog) {
  auto* view = dialog->findChild<QTableView*>("rows");
  auto* model = view ? dynamic_cast<TRowsModel*>(view->model()) : nullptr;
  return {view, model};
}

// Remembers every key the list offers, in its order.
void RecordOffered(TScriptRunner& runner, const TRowsModel& model) {
  runner.Offered().clear();
  for (int row = 0; row < model.TotalRows(); ++row)
    runner.Offered().push_back(model.Key(row).ToUtf8());
}

int FindRow(const TRowsModel& model, const std::string& key) {
  for (int row = 0; row < model.TotalRows(); ++row) {
    if (model.Key(row).ToUtf8() == key) return row;
  }
  return -1;
}

void Click(QWidget* dialog, const char* name) {
  if (auto* button = dialog->findChild<QPushButton*>(name))
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickBox(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
    QTest::mouseClick(box->button(which), Qt::LeftButton);
  }
}

void AnswerSearch(TScriptRunner& runner, QWidget* dialog, const std::string& key) {
  const TListWidgets list = ListOf(dialog);
  if (!list.model) return static_cast<void>(static_cast<QDialog*>(dialog)->reject());
  RecordOffered(runner, *list.model);
  if (key.empty()) {
    QTest::keyClick(dialog, Qt::Key_Escape);
    return;
  }
  const int row = FindRow(*list.model, key);
  if (row < 0) {
    runner.DeferFailure("the search list to offer \"" + key + "\"", "a list without it");
    static_cast<QDialog*>(dialog)->reject();
    return;
  }
  const int shown = list.model->ShownRowOf(row);
  list.view->setFocus();
  list.view->setCurrentIndex(list.model->index(shown, 0));
  QTest::keyClick(list.view, Qt::Key_Return);
  // Where the toolkit does not take Return as a choice, a double click does.
  if (dialog->isVisible()) {
    const QRect cell = list.view->visualRect(list.model->index(shown, 0));
    QTest::mouseDClick(list.view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  }
}

void AnswerPick(TScriptRunner& runner, QWidget* dialog, const std::vector<std::string>& keys,
                const std::string& mode) {
  const TListWidgets list = ListOf(dialog);
  if (!list.model) return static_cast<void>(static_cast<QDialog*>(dialog)->reject());
  RecordOffered(runner, *list.model);
  if (mode == "cancel") return ClickBox(dialog, QDialogButtonBox::Cancel);
  Click(dialog, mode == "all" ? "selectAll" : "selectNone");
  for (const std::string& key : keys) {
    const int row = FindRow(*list.model, key);
    if (row < 0) {
      runner.DeferFailure("the pick list to offer \"" + key + "\"", "a list without it");
      return ClickBox(dialog, QDialogButtonBox::Cancel);
    }
    if (list.model->Checked(row)) continue;
    list.view->setFocus();
    list.view->setCurrentIndex(list.model->index(list.model->ShownRowOf(row), 0));
    QTest::keyClick(list.view, Qt::Key_Space);
  }
  ClickBox(dialog, QDialogButtonBox::Ok);
}
}  // namespace

void AddListSteps(TScriptRunner& runner) {
  runner.AddStep("answer search", [&runner](const TScriptTokens& t) {
    if (t.size() != 3) StepFailed("answer search \"KEY\" or answer search cancel", "another form");
    const std::string key = t[2].quoted ? TrimRight(t[2].text) : std::string();
    if (!t[2].quoted && t[2].text != "cancel") StepFailed("a key or cancel", t[2].text);
    runner.AwaitDialog("vclSearchList",
                       [&runner, key](QWidget* dialog) { AnswerSearch(runner, dialog, key); });
  });
  runner.AddStep("answer pick", [&runner](const TScriptTokens& t) {
    if (t.size() < 3) StepFailed("the keys to pick, or all, none or cancel", "nothing");
    std::string mode = "keys";
    std::vector<std::string> keys;
    if (!t[2].quoted) {
      mode = t[2].text;
      if (t.size() != 3 || (mode != "all" && mode != "none" && mode != "cancel")) {
        StepFailed("all, none or cancel", mode);
      }
    } else {
      keys = Keys(t, 2);
    }
    runner.AwaitDialog("vclPickList", [&runner, keys, mode](QWidget* dialog) {
      AnswerPick(runner, dialog, keys, mode);
    });
  });
  runner.AddStep("expect offered", [&runner](const TScriptTokens& t) {
    const std::vector<std::string> keys = Keys(t, 2);
    if (keys != runner.Offered()) {
      auto join = [](const std::vector<std::string>& list) {
        std::string out;
        for (const std::string& k : list) out += (out.empty() ? "\"" : " \"") + k + "\"";
        return out.empty() ? std::string("nothing") : out;
      };
      StepFailed("offered " + join(keys), "offered " + join(runner.Offered()));
    }
  });
}

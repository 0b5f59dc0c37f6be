#include "qsl/ListAnswers.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <unordered_map>
#include <unordered_set>

#include "qsl/RowsModel.h"
#include "vcl/PersonInput.h"

const char* const kAnsweredByProgram = "answeredByProgram";

namespace {
void ClickBox(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
    MouseClick(box->button(which));
  }
}
}  // namespace

TListWidgets ListWidgetsOf(QWidget* dialog) {
  auto* view = dialog->findChild<QTableView*>("rows");
  auto* model = view ? dynamic_cast<TRowsModel*>(view->model()) : nullptr;
  return {view, model};
}

int RowOfKey(const TRowsModel& model, const std::string& key) {
  for (int row = 0; row < model.TotalRows(); ++row) {
    if (model.Key(row).ToUtf8() == key) return row;
  }
  return -1;
}

std::vector<std::string> OfferedKeys(const TRowsModel& model) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(model.TotalRows()));
  for (int row = 0; row < model.TotalRows(); ++row) keys.push_back(model.Key(row).ToUtf8());
  return keys;
}

void ChooseSearchRow(const TListWidgets& list, int row) {
  QWidget* dialog = list.view->window();
  const int shown = list.model->ShownRowOf(row);
  list.view->setFocus();
  list.view->setCurrentIndex(list.model->index(shown, 0));
  KeyClickOn(list.view, Qt::Key_Return);
  if (dialog->isVisible()) {
    const QRect cell = list.view->visualRect(list.model->index(shown, 0));
    MouseDoubleClickAt(list.view->viewport(), cell.center());
  }
}

std::vector<std::string> CheckPickRows(QWidget* dialog, const std::vector<std::string>& keys,
                                       bool all) {
  const TListWidgets list = ListWidgetsOf(dialog);
  if (!list.model) return keys;
  if (auto* button = dialog->findChild<QPushButton*>(all ? "selectAll" : "selectNone")) {
    MouseClick(button);
  }
  // Each key's row found once, through one pass over the list's keys: a saved set may hold every
  // customer of a branch.
  std::unordered_map<std::string, int> rowsByKey;
  for (int row = 0; row < list.model->TotalRows(); ++row)
    rowsByKey.emplace(list.model->Key(row).ToUtf8(), row);
  std::vector<std::string> missing;
  std::vector<int> rows;  // those to check, in the keys' order
  std::unordered_set<int> queued;
  for (const std::string& key : keys) {
    const auto found = rowsByKey.find(key);
    if (found == rowsByKey.end()) {
      missing.push_back(key);
    } else if (!list.model->Checked(found->second) && queued.insert(found->second).second) {
      rows.push_back(found->second);
    }
  }
  if (rows.empty()) return missing;
  // The rows checked as their check boxes check them, the last one current with the focus on the
  // list, as a person leaves it who pressed Space on each.
  list.model->CheckRows(rows);
  list.view->setFocus();
  list.view->setCurrentIndex(list.model->index(list.model->ShownRowOf(rows.back()), 0));
  return missing;
}

void ClickOk(QWidget* dialog) {
  ClickBox(dialog, QDialogButtonBox::Ok);
}

void ClickCancel(QWidget* dialog) {
  ClickBox(dialog, QDialogButtonBox::Cancel);
}

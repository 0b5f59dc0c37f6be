#include "qsl/ListAnswers.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>

#include "qsl/RowsModel.h"
#include "rtl/Win1252.h"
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
  // The list's keys are in the code page: a key with a character it lacks is none of them.
  std::string bytes;
  return Win1252::FromUtf8Exactly(key, bytes) ? model.Keys().Find(bytes) : -1;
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
  // Each key's row found through the list's keys, read once: a saved set may hold every customer
  // of a branch.
  std::vector<std::string> missing;
  std::vector<int> rows;  // those to check, in the keys' order
  std::vector<char> queued(static_cast<std::size_t>(list.model->TotalRows()), 0);
  for (const std::string& key : keys) {
    const int row = RowOfKey(*list.model, key);
    if (row < 0) {
      missing.push_back(key);
    } else if (!list.model->Checked(row) && !queued[static_cast<std::size_t>(row)]) {
      queued[static_cast<std::size_t>(row)] = 1;
      rows.push_back(row);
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

#include "qsl/ListAnswers.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>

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
  std::vector<std::string> missing;
  for (const std::string& key : keys) {
    const int row = RowOfKey(*list.model, key);
    if (row < 0) {
      missing.push_back(key);
      continue;
    }
    if (list.model->Checked(row)) continue;
    list.view->setFocus();
    list.view->setCurrentIndex(list.model->index(list.model->ShownRowOf(row), 0));
    KeyClickOn(list.view, Qt::Key_Space);
  }
  return missing;
}

void ClickOk(QWidget* dialog) {
  ClickBox(dialog, QDialogButtonBox::Ok);
}

void ClickCancel(QWidget* dialog) {
  ClickBox(dialog, QDialogButtonBox::Cancel);
}

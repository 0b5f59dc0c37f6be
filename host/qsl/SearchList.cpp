#include "qsl/SearchList.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "qsl/RowsModel.h"
#include "rtl/QtText.h"
#include "vcl/ModalScope.h"

namespace {
// Return in the locate box chooses the row it found.
class TLocateBox : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> OnReturn;
  std::function<void(int)> OnArrow;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      if (OnReturn) OnReturn();
      return;
    }
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
      if (OnArrow) OnArrow(event->key() == Qt::Key_Down ? 1 : -1);
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

void SizeColumns(QTableView& view, const TRowsModel& model) {
  const int charWidth = QFontMetrics(view.font()).averageCharWidth();
  for (int c = 0; c < model.columnCount(); ++c) {
    view.setColumnWidth(c, std::max(40, model.ColumnWidth(c) * charWidth + 12));
  }
}
}  // namespace

bool ChooseOneRow(TDataSet& dataset, const AnsiString& title) {
  TModalScope scope;
  TRowsModel model(dataset, AnsiString());
  QDialog dialog(scope.Parent());
  dialog.setObjectName("vclSearchList");
  dialog.setWindowTitle(ToQString(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* locate = new TLocateBox(&dialog);
  locate->setObjectName("locate");
  locate->setPlaceholderText(QString::fromUtf8("Localizar"));
  auto* view = new QTableView(&dialog);
  view->setObjectName("rows");
  view->setModel(&model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  SizeColumns(*view, model);
  layout->addWidget(locate);
  layout->addWidget(view);
  dialog.resize(520, 360);

  auto select = [&](int row) {
    if (model.rowCount() == 0) return;
    row = std::clamp(row, 0, model.rowCount() - 1);
    view->selectRow(row);
    view->scrollTo(model.index(row, 0));
  };
  select(0);
  // Typing finds the first row with a column that begins with what was typed: a code or a name.
  QObject::connect(locate, &QLineEdit::textEdited, [&](const QString& text) {
    for (int row = 0; row < model.rowCount(); ++row) {
      for (int column = 0; column < model.columnCount(); ++column) {
        const QString cell = model.data(model.index(row, column), Qt::DisplayRole).toString();
        if (cell.startsWith(text, Qt::CaseInsensitive)) return select(row);
      }
    }
  });
  locate->OnArrow = [&](int step) { select(view->currentIndex().row() + step); };
  locate->OnReturn = [&] {
    if (view->currentIndex().isValid()) dialog.accept();
  };
  QObject::connect(view, &QTableView::doubleClicked, &dialog, &QDialog::accept);
  QObject::connect(view, &QTableView::activated, &dialog, &QDialog::accept);
  locate->setFocus();
  if (dialog.exec() != QDialog::Accepted || !view->currentIndex().isValid()) return false;
  // The chosen row becomes the dataset's current one.
  const int chosen = model.SourceRow(view->currentIndex().row());
  dataset.First();
  for (int i = 0; i < chosen; ++i) dataset.Next();
  return true;
}

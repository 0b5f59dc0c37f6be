#include "qsl/SearchList.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "qsl/ListView.h"
#include "qsl/RowsModel.h"
#include "rtl/QtText.h"
#include "vcl/ModalScope.h"

namespace {
// In the locate box Return chooses the row found, F3 and the keypad's Enter go to the next row that
// holds the words, and the arrows move through the rows.
class TLocateBox : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> OnReturn;
  std::function<void()> OnNext;
  std::function<void(int)> OnArrow;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return) {
      if (OnReturn) OnReturn();
      return;
    }
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_F3) {
      if (OnNext) OnNext();
      return;
    }
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
      if (OnArrow) OnArrow(event->key() == Qt::Key_Down ? 1 : -1);
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};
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
  const QString listName = "searchList/" + ToQString(title);
  QTableView* view = MakeListView(&dialog, model, listName);
  view->setAccessibleName(ToQString(title));
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  QDialogButtonBox* buttons = MakeListButtons(&dialog);
  layout->addWidget(locate);
  layout->addWidget(view);
  layout->addWidget(buttons);
  dialog.resize(520, 380);

  auto select = [&](int row) {
    if (model.rowCount() == 0) return;
    row = std::clamp(row, 0, model.rowCount() - 1);
    view->selectRow(row);
    view->scrollTo(model.index(row, 0));
  };
  select(0);
  auto current = [&] { return view->currentIndex().isValid() ? view->currentIndex().row() : 0; };
  // Typing finds the first row that holds every typed word in one of its columns; the next row
  // that holds them comes with F3 or the keypad's Enter, round to the top again.
  QObject::connect(locate, &QLineEdit::textEdited, &dialog, [&](const QString& text) {
    const int found = model.FindShown(text, 0);
    if (found >= 0) select(found);
  });
  auto next = [&] {
    const int found = model.FindShown(locate->text(), current() + 1);
    if (found >= 0) select(found);
  };
  locate->OnNext = next;
  // F3 goes on where the list itself has the focus too.
  auto* findNext = new QShortcut(QKeySequence(Qt::Key_F3), view);
  findNext->setContext(Qt::WidgetShortcut);
  QObject::connect(findNext, &QShortcut::activated, &dialog, next);
  locate->OnArrow = [&](int step) { select(current() + step); };
  auto choose = [&] {
    if (view->currentIndex().isValid()) dialog.accept();
  };
  locate->OnReturn = choose;
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, choose);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(view, &QTableView::doubleClicked, &dialog, &QDialog::accept);
  QObject::connect(view, &QTableView::activated, &dialog, &QDialog::accept);
  PrepareFilterWhileIdle(view, model);
  locate->setFocus();
  const bool chosen = dialog.exec() == QDialog::Accepted && view->currentIndex().isValid();
  RememberColumnWidths(*view, listName);
  if (!chosen) {
    dataset.First();
    return false;
  }
  // The chosen row becomes the dataset's current one.
  dataset.SetRecNo(model.SourceRow(view->currentIndex().row()) + 1);
  return true;
}

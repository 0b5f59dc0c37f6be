#include "qsl/ListView.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

#include "qsl/RowsModel.h"
#include "vcl/UserSettings.h"

namespace {
// The settings key of a list's widths: its name and its columns' captions, so that a list whose
// columns changed starts from its own widths again.
QString WidthsKey(const QTableView& view, const QString& listName) {
  QString key = listName;
  const QAbstractItemModel& model = *view.model();
  for (int c = 0; c < model.columnCount(); ++c)
    key += "|" + model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  key.replace('/', '_').replace('\\', '_');
  return "listColumns/" + key;
}

// Room around a text in a cell and in a header, where the sort mark also stands.
constexpr int kCellMargin = 12;
constexpr int kHeaderMargin = 28;
// The first column of a pick list carries the check box.
constexpr int kCheckBoxWidth = 20;
// Rows folded in one idle step: a few milliseconds, so that typing and scrolling go on between.
constexpr int kRowsPerIdleStep = 2000;
// The folding starts once the list has shown and drawn its first rows.
constexpr int kFoldingDelayMs = 50;
// The widths a list opened with, to write the settings only when the person changed them.
constexpr const char* kOpenedWidths = "openedWidths";

QStringList ColumnWidths(const QTableView& view) {
  QStringList widths;
  for (int c = 0; c < view.model()->columnCount(); ++c)
    widths << QString::number(view.columnWidth(c));
  return widths;
}
}  // namespace

QTableView* MakeListView(QWidget* parent, TRowsModel& model, const QString& listName) {
  auto* view = new QTableView(parent);
  view->setObjectName("rows");
  // Rows of one height and no row header before the rows come: nothing is measured per row.
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->setModel(&model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab and Shift+Tab leave the list for the window's next control; the arrows walk the rows.
  view->setTabKeyNavigation(false);
  QHeaderView* header = view->horizontalHeader();
  header->setStretchLastSection(true);
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  QObject::connect(header, &QHeaderView::sortIndicatorChanged, view,
                   [&model](int column, Qt::SortOrder order) { model.sort(column, order); });

  const QStringList kept = UserSettings()->value(WidthsKey(*view, listName)).toStringList();
  const int charWidth = QFontMetrics(view->font()).averageCharWidth();
  const QFontMetrics headerFont(header->font());
  for (int c = 0; c < model.columnCount(); ++c) {
    bool ok = false;
    const int width = c < kept.size() ? kept[c].toInt(&ok) : 0;
    if (ok && width > 0) {
      view->setColumnWidth(c, width);
      continue;
    }
    const QString caption = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    int fit = std::max(model.ColumnWidth(c) * charWidth + kCellMargin,
                       headerFont.horizontalAdvance(caption) + kHeaderMargin);
    if (c == 0 && model.Checkable()) fit += kCheckBoxWidth;
    view->setColumnWidth(c, fit);
  }
  view->setProperty(kOpenedWidths, ColumnWidths(*view));
  return view;
}

void RememberColumnWidths(const QTableView& view, const QString& listName) {
  const QStringList widths = ColumnWidths(view);
  if (widths == view.property(kOpenedWidths).toStringList()) return;
  UserSettings()->setValue(WidthsKey(view, listName), widths);
}

void PrepareFilterWhileIdle(QWidget* list, const TRowsModel& model) {
  if (model.PrepareFilter(0)) return;
  auto* timer = new QTimer(list);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &model] {
    timer->setInterval(0);
    if (model.PrepareFilter(kRowsPerIdleStep)) timer->deleteLater();
  });
  timer->start(kFoldingDelayMs);
}

QDialogButtonBox* MakeListButtons(QWidget* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("&Cancelar"));
  return buttons;
}

void LeadIntoList(QLineEdit* field, QTableView* view) {
  auto* down = new QShortcut(QKeySequence(Qt::Key_Down), field);
  down->setContext(Qt::WidgetShortcut);
  QObject::connect(down, &QShortcut::activated, view, [view] {
    if (view->model()->rowCount() == 0) return;
    if (!view->currentIndex().isValid()) view->setCurrentIndex(view->model()->index(0, 0));
    view->setFocus(Qt::TabFocusReason);
  });
}

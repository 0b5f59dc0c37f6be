/*
 * Lists the query's columns and packs a dragged one for the page. Each item carries its column's
 * index, which FieldData uses to look up the name and type, so the shown text, with its type in
 * brackets, is never parsed.
 */
#include "qr/designer/FieldList.h"

#include <QMimeData>

#include "qr/designer/DesignView.h"
#include "qr/designer/PropertyKinds.h"
#include "rtl/QtText.h"

bool IsNumber(TFieldType type) {
  return type == TFieldType::ftInteger || type == TFieldType::ftFloat;
}

TFieldList::TFieldList(QWidget* parent) : QListWidget(parent) {
  setObjectName("lstFields");
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

void TFieldList::SetColumns(const std::vector<TQueryColumn>& columns) {
  columns_ = columns;
  clear();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    auto* item = new QListWidgetItem(ToQString(columns[i].name) + "  (" +
                                     QString::fromUtf8(TypeCaption(columns[i].type)) + ")");
    // The index is valid for the columns_ just stored; that is why the items and columns_ are
    // replaced together.
    item->setData(Qt::UserRole, static_cast<int>(i));
    addItem(item);
  }
}

QStringList TFieldList::mimeTypes() const {
  return {TDesignView::kFieldMime};
}

QMimeData* TFieldList::FieldData(const QListWidgetItem* item) const {
  const TQueryColumn& column =
      columns_.at(static_cast<std::size_t>(item->data(Qt::UserRole).toInt()));
  auto* mime = new QMimeData;
  mime->setData(TDesignView::kFieldMime,
                (ToQString(column.name) + "\n" + (IsNumber(column.type) ? "1" : "0")).toUtf8());
  return mime;
}

QMimeData* TFieldList::mimeData(const QList<QListWidgetItem*>& items) const {
  return items.isEmpty() ? nullptr : FieldData(items.front());
}

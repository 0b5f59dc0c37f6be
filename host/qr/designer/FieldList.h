#pragma once
// The fields of the report query's result, with their types, as the last run of the query gave
// them; each is dragged onto a band of the page, where it becomes a field or a total.
#include <QListWidget>
#include <vector>

#include "qr/ReportRun.h"

class TFieldList : public QListWidget {
 public:
  explicit TFieldList(QWidget* parent);
  void SetColumns(const std::vector<TQueryColumn>& columns);
  const std::vector<TQueryColumn>& Columns() const { return columns_; }
  // What a drag of the item carries to the page.
  QMimeData* FieldData(const QListWidgetItem* item) const;

 protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  QStringList mimeTypes() const override;

 private:
  std::vector<TQueryColumn> columns_;
};

// True for the types a total sums.
bool IsNumber(TFieldType type);

/*
 * Add spreads each row over one value list per column, Flush binds these lists to the prepared
 * INSERT and runs them as one batch, and Finish writes the rows left over. Lists by column are the
 * form that execBatch takes. Rows still pending when the object is destroyed are not written, and
 * no transaction is opened or committed here.
 */
#include "BatchInserter.h"

#include <QSqlError>

#include <stdexcept>

namespace sample {

BatchInserter::BatchInserter(QSqlDatabase& db, const Table& table, int rowsPerBatch)
    : query_(db),
      tableName_(table.name),
      columns_(table.columns.size()),
      rowsPerBatch_(rowsPerBatch) {
  QStringList marks;
  for (std::size_t i = 0; i < table.columns.size(); ++i) marks << QStringLiteral("?");
  const QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table.name, table.ColumnNames().join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", ")));
  if (!query_.prepare(statement)) {
    throw std::runtime_error(QStringLiteral("sample database: cannot prepare \"%1\": %2")
                                 .arg(statement, query_.lastError().text())
                                 .toStdString());
  }
  for (QVariantList& column : columns_) column.reserve(rowsPerBatch_);
}

void BatchInserter::Add(std::initializer_list<QVariant> row) {
  // Checked before anything is appended, so that a refused row leaves all column lists equally
  // long.
  if (row.size() != columns_.size()) {
    throw std::logic_error("sample database: wrong number of values for " +
                           tableName_.toStdString());
  }
  auto column = columns_.begin();
  for (const QVariant& value : row) (column++)->append(value);
  // With 5000 rows a batch, 12000 rows are written after the 5000th and the 10000th; Finish writes
  // the other 2000.
  if (++pending_ == rowsPerBatch_) Flush();
}

void BatchInserter::Finish() {
  // Does nothing for a table without rows or on a second call.
  if (pending_ > 0) Flush();
}

void BatchInserter::Flush() {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    query_.bindValue(static_cast<int>(i), columns_[i]);
  }
  if (!query_.execBatch()) {
    throw std::runtime_error(QStringLiteral("sample database: cannot insert into %1: %2")
                                 .arg(tableName_, query_.lastError().text())
                                 .toStdString());
  }
  for (QVariantList& column : columns_) {
    column.clear();
    column.reserve(rowsPerBatch_);
  }
  pending_ = 0;
}

}  // namespace sample

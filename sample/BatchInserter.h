#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <initializer_list>
#include <vector>

#include "Schema.h"

namespace sample {

// Inserts rows into one table through one prepared statement, binding a batch of rows at a time.
// Rows are collected column by column and written when the batch is full and by Finish, which the
// owner calls once after the last row (a destructor cannot report a failure).
class BatchInserter {
 public:
  BatchInserter(QSqlDatabase& db, const Table& table, int rowsPerBatch = 5000);

  // One value per column, in the table's column order; throws std::runtime_error on failure.
  void Add(std::initializer_list<QVariant> row);
  void Finish();

 private:
  void Flush();

  QSqlQuery query_;
  QString tableName_;
  std::vector<QVariantList> columns_;
  int pending_ = 0;
  int rowsPerBatch_;
};

}  // namespace sample

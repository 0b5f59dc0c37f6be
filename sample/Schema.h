#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace sample {

// The sample's tables, described once without any engine's syntax; EngineSql renders them.

enum class ColumnType { Text, FixedText, Integer, Date, Decimal };

struct Column {
  QString name;
  ColumnType type = ColumnType::Text;
  int length = 0;  // characters for Text and FixedText, precision for Decimal
  int scale = 0;   // Decimal only
};

struct Table {
  QString name;
  std::vector<Column> columns;
  QStringList primaryKey;

  QStringList ColumnNames() const;
};

struct Index {
  QString name;
  QString table;
  QStringList columns;
};

// Every table, in the order in which they are created and filled. All columns are NOT NULL.
const std::vector<Table>& Tables();
// The table of that name; throws std::logic_error for an unknown one.
const Table& TableNamed(const QString& name);
// Indexes on the columns that refer to other tables and on the sale date; a primary key that
// already starts with the referring columns serves as their index. One index also holds every
// column of a customer that a lookup reads.
const std::vector<Index>& Indexes();

}  // namespace sample

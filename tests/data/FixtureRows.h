#pragma once
// A handful of rows made by hand to show the faults that the lookups can have: codes that occur
// inside longer codes, a register not open for sales, a branch without stores, the same store code
// in two branches, documents of every length and person kind, and accented names.
#include <QSqlDatabase>
#include <QVariant>
#include <vector>

// Writes the rows into the sample's empty schema; throws std::runtime_error naming the table.
void WriteFixtureRows(QSqlDatabase& db);

// Rows of one table, each value in the order of the table's columns.
struct TFixtureTable {
  const char* name;
  std::vector<std::vector<QVariant>> rows;
};
// Writes the tables' rows in one transaction; throws std::runtime_error naming the table.
void WriteRows(QSqlDatabase& db, const std::vector<TFixtureTable>& tables);

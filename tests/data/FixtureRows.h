#pragma once
// A handful of rows made by hand to show the faults that the lookups can have: codes that occur
// inside longer codes, a register not open for sales, a branch without stores, the same store code
// in two branches, documents of every length and person kind, and accented names.
#include <QSqlDatabase>

// Writes the rows into the sample's empty schema; throws std::runtime_error naming the table.
void WriteFixtureRows(QSqlDatabase& db);

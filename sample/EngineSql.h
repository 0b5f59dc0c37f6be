#pragma once

#include <QSqlDatabase>
#include <QStringList>

#include "Schema.h"

namespace sample {

// Everything that depends on the database engine lives here: which engines the sample supports,
// how a column type is written, and the routines that the screen's lookup texts call and that an
// engine lacks. A new engine adds a value to Engine and a case to each function.
enum class Engine { Sqlite };

// The engine behind the open connection; throws std::runtime_error for an unsupported driver.
Engine EngineOf(const QSqlDatabase& db);

QString ColumnTypeSql(Engine engine, const Column& column);
QString CreateTableSql(Engine engine, const Table& table);
QString CreateIndexSql(Engine engine, const Index& index);
// Routines the lookup texts need, created beside the tables. SQLite has INSTR(text, part) built in.
QStringList RoutineSql(Engine engine);

}  // namespace sample

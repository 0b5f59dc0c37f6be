#pragma once

#include <QSqlDatabase>
#include <QStringList>

#include "Schema.h"

namespace sample {

// Everything that depends on the database engine lives here: which engines the sample supports,
// how a column type is written, the routines that the screen's lookup texts call and that an
// engine lacks, and how an account is allowed to read. A new engine adds a value to Engine and a
// case to each function.
enum class Engine { Sqlite, PostgreSql, Firebird };

// The engine behind the open connection; throws std::runtime_error for an unsupported driver.
Engine EngineOf(const QSqlDatabase& db);

QString ColumnTypeSql(Engine engine, const Column& column);
QString CreateTableSql(Engine engine, const Table& table);
QString CreateIndexSql(Engine engine, const Index& index);
// Routines the lookup texts need, created beside the tables:
// - INSTR(text, part): the position of part in text, 0 when absent. SQLite has it built in.
// - on PostgreSQL, for the Microsoft SQL Server texts that run there: CHARINDEX(part, text), the
//   same position with the arguments the other way round, and '+' joining two texts.
// - on Firebird, the selectable procedure PARAM(text), one row whose column PARAM holds the text,
//   through which the InterBase texts pass a selection text.
QStringList RoutineSql(Engine engine);
// Statements, run once the indexes are made, that give the planner the statistics it chooses
// them by: SQLite reads a customer through the primary key rather than through the index that
// holds all its columns (IX_CLIENTE_LISTA) unless it has that table's statistics. The other
// engines gather their own.
QStringList StatisticsSql(Engine engine);
// Whether tables can take rows only once the transaction that created them has committed.
bool DefinitionsCommitBeforeUse(Engine engine);
// Statements that let the account read every table and run every routine, and nothing more; on
// PostgreSQL they also create the account (a login role, without a password) when it is missing,
// make its transactions read-only, and take the functions that end or cancel another session
// (pg_terminate_backend, pg_cancel_backend) from PUBLIC in the database, which only a superuser
// may, and fail when the account could still call them. SQLite has no accounts: throws
// std::invalid_argument.
QStringList ReaderGrantSql(Engine engine, const QString& account);

}  // namespace sample

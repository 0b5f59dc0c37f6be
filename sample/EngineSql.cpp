/*
 * Builds the SQL that sets up the sample on SQLite, PostgreSQL or Firebird, chosen by the Engine
 * value that EngineOf reads from the connection's driver name. Nothing is run here: the functions
 * return text, and lists of statements are meant to be run in the order given. Schema names go
 * into the text as they stand, while the account name, which comes from the caller, is checked
 * first.
 */
#include "EngineSql.h"

#include <QRegularExpression>

#include <stdexcept>

namespace sample {

Engine EngineOf(const QSqlDatabase& db) {
  if (db.driverName() == QLatin1String("QSQLITE")) return Engine::Sqlite;
  if (db.driverName() == QLatin1String("QPSQL")) return Engine::PostgreSql;
  if (db.driverName() == QLatin1String("QIBASE")) return Engine::Firebird;
  throw std::runtime_error("sample database: the driver " + db.driverName().toStdString() +
                           " is not supported (supported: QSQLITE, QPSQL, QIBASE)");
}

// The three engines write the sample's column types alike.
QString ColumnTypeSql(Engine, const Column& column) {
  // There is no default case, so a compiler that checks switches over enums can report a type that
  // was forgotten; the throw below catches a value outside the enum.
  switch (column.type) {
    case ColumnType::Text:
      return QStringLiteral("VARCHAR(%1)").arg(column.length);
    case ColumnType::FixedText:
      return QStringLiteral("CHAR(%1)").arg(column.length);
    case ColumnType::Integer:
      return QStringLiteral("INTEGER");
    case ColumnType::Date:
      return QStringLiteral("DATE");
    case ColumnType::Decimal:
      // length counts all digits and scale those after the point: 12 and 2 give NUMERIC(12,2),
      // which leaves ten before the point.
      return QStringLiteral("NUMERIC(%1,%2)").arg(column.length).arg(column.scale);
  }
  throw std::logic_error("sample schema: unknown column type");
}

QString CreateTableSql(Engine engine, const Table& table) {
  QStringList parts;
  for (const Column& column : table.columns) {
    // No column takes null, so every insert has to give a value for each of them.
    parts << column.name + u' ' + ColumnTypeSql(engine, column) + QStringLiteral(" NOT NULL");
  }
  // The key is a clause of its own after the columns because it may span several: A and B give
  // PRIMARY KEY (A, B), which a mark on a single column could not say.
  parts << QStringLiteral("PRIMARY KEY (%1)").arg(table.primaryKey.join(QStringLiteral(", ")));
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, parts.join(QStringLiteral(", ")));
}

QString CreateIndexSql(Engine, const Index& index) {
  return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
      .arg(index.name, index.table, index.columns.join(QStringLiteral(", ")));
}

QStringList RoutineSql(Engine engine) {
  switch (engine) {
    case Engine::Sqlite:
      return {};
    case Engine::PostgreSql:
      // STRPOS counts from 1 and gives 0 when the part is absent, as INSTR does, so both functions
      // only pass their arguments on in its order. IMMUTABLE lets the planner work out a call with
      // constant arguments once instead of for each row.
      return {
          QStringLiteral("CREATE FUNCTION INSTR(TXT TEXT, PART TEXT) RETURNS INTEGER "
                         "LANGUAGE SQL IMMUTABLE AS 'SELECT STRPOS(TXT, PART)'"),
          QStringLiteral("CREATE FUNCTION CHARINDEX(PART TEXT, TXT TEXT) RETURNS INTEGER "
                         "LANGUAGE SQL IMMUTABLE AS 'SELECT STRPOS(TXT, PART)'"),
          QStringLiteral("CREATE OPERATOR + (LEFTARG = TEXT, RIGHTARG = TEXT, FUNCTION = TEXTCAT)"),
      };
    // POSITION also counts from 1 and gives 0 for an absent part. In PARAM, SUSPEND is what hands
    // the row to the SELECT that reads the procedure; without it the query would get no row.
    case Engine::Firebird:
      // In the database's code page (WIN1252), one byte a character: 32763 characters, the
      // longest selection the host sends; INSTR takes two more, that selection with the comma
      // the lists put on each side, the engine's longest VARCHAR.
      return {
          QStringLiteral("CREATE FUNCTION INSTR(TXT VARCHAR(32765), PART VARCHAR(32765)) "
                         "RETURNS INTEGER AS BEGIN RETURN POSITION(PART IN TXT); END"),
          QStringLiteral(
              "CREATE PROCEDURE PARAM(TXT VARCHAR(32763)) RETURNS (PARAM VARCHAR(32763)) "
              "AS BEGIN PARAM = TXT; SUSPEND; END"),
      };
  }
  throw std::logic_error("sample schema: unknown engine");
}

QStringList StatisticsSql(Engine engine) {
  switch (engine) {
    case Engine::Sqlite:
      // The statistics describe the rows present when ANALYZE runs, so the table must be filled by
      // then.
      return {QStringLiteral("ANALYZE CLIENTE")};
    case Engine::PostgreSql:
    case Engine::Firebird:
      return {};
  }
  throw std::logic_error("sample schema: unknown engine");
}

bool DefinitionsCommitBeforeUse(Engine engine) {
  // Firebird carries out a table's creation at commit, so an INSERT in the same transaction would
  // not find the table.
  return engine == Engine::Firebird;
}

namespace {
// The functions through which a session ends or cancels another one.
constexpr const char* kSessionFunctions =
    "pg_catalog.pg_terminate_backend(integer, bigint), pg_catalog.pg_cancel_backend(integer)";
}  // namespace

// The order of the statements matters. On PostgreSQL the role must exist before ALTER ROLE and
// GRANT name it, and the privilege check comes last because it tests what the REVOKE before it
// achieved. An account name that does not fit throws before any statement is built.
QStringList ReaderGrantSql(Engine engine, const QString& account) {
  // The name goes into the statements without quotes, and statements such as CREATE ROLE take no
  // bound values, so its form is limited here. One leading character and up to 30 more make 31:
  // reader_1 passes, 1reader and my-reader do not.
  static const QRegularExpression kName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,30}$"));
  if (!kName.match(account).hasMatch()) {
    throw std::invalid_argument("O nome de conta " + account.toStdString() +
                                " não é um nome simples (letras, algarismos e _, no máximo 31).");
  }
  QStringList statements;
  switch (engine) {
    case Engine::Sqlite:
      throw std::invalid_argument(
          "O SQLite não tem contas: o programa abre o arquivo somente para leitura.");
    case Engine::PostgreSql:
      // PostgreSQL folds an unquoted name to lower case, so an account given as Reader is stored
      // as reader, and a comparison with the name as text needs toLower(). The doubled quotes
      // stand for single ones, because the whole DO body is itself a quoted text.
      statements
          << QStringLiteral(
                 "DO 'BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = ''%1'') "
                 "THEN CREATE ROLE %1 LOGIN; END IF; END'")
                 .arg(account.toLower())
          << QStringLiteral("ALTER ROLE %1 SET default_transaction_read_only = on").arg(account)
          << QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(account);
      // The grants go table by table, so a table added to the schema is covered through Tables(),
      // but one created outside it is not.
      for (const Table& table : Tables()) {
        statements << QStringLiteral("GRANT SELECT ON %1 TO %2").arg(table.name, account);
      }
      // Every role may end or cancel the sessions of its own role, the host's other sessions
      // among them, unless the database takes those functions from PUBLIC; the administrators of
      // sessions (pg_signal_backend) keep them. Only a superuser can take them: the check after it
      // fails where the account that makes the sample could not.
      statements
          << QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC").arg(kSessionFunctions)
          << QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO pg_signal_backend")
                 .arg(kSessionFunctions)
          << QStringLiteral(
                 "DO 'BEGIN IF has_function_privilege(''%1'', "
                 "''pg_catalog.pg_terminate_backend(integer, bigint)'', ''EXECUTE'') OR "
                 "has_function_privilege(''%1'', ''pg_catalog.pg_cancel_backend(integer)'', "
                 "''EXECUTE'') THEN RAISE EXCEPTION ''A conta %1 ainda pode encerrar outras "
                 "sessões: crie a amostra com um superusuário, que tira pg_terminate_backend e "
                 "pg_cancel_backend de PUBLIC''; END IF; END'")
                 .arg(account.toLower());
      return statements;
    case Engine::Firebird:
      for (const Table& table : Tables()) {
        statements << QStringLiteral("GRANT SELECT ON %1 TO USER %2").arg(table.name, account);
      }
      // Firebird wants the right to run a routine granted by name. PostgreSQL lets every role run
      // a new function by default, so its case has no such grants. A routine added to the Firebird
      // case of RoutineSql needs a line here too.
      statements << QStringLiteral("GRANT EXECUTE ON FUNCTION INSTR TO USER %1").arg(account)
                 << QStringLiteral("GRANT EXECUTE ON PROCEDURE PARAM TO USER %1").arg(account);
      return statements;
  }
  throw std::logic_error("sample schema: unknown engine");
}

}  // namespace sample

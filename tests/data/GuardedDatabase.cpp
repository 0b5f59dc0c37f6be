/*
 * Sets up the GUARDED table and its companions, hands out addresses for accounts with different
 * rights, and reports the state that a forbidden change would alter. Fill creates the objects
 * through MakeEngineDatabase, and GuardedWriterUrl chooses the grants for each engine and passes
 * them to GuardedAccountUrl. GuardedState reads through the administrator's connection, so a test
 * can compare the text from before and after a statement.
 */
#include "GuardedDatabase.h"

#include <sqlite3.h>

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

#include "sample/SampleDatabase.h"

namespace {
constexpr const char* kName = "guarded";

void Run(QSqlDatabase& db, const QString& statement) {
  QSqlQuery query(db);
  if (!query.exec(statement)) {
    throw std::runtime_error(statement.toStdString() + ": " +
                             query.lastError().text().toStdString());
  }
}

std::string Value(QSqlDatabase& db, const QString& statement) {
  QSqlQuery query(db);
  // A result without rows is an error as well, so callers get a value or an exception.
  if (!query.exec(statement) || !query.next()) {
    throw std::runtime_error(statement.toStdString() + ": " +
                             query.lastError().text().toStdString());
  }
  return query.value(0).toString().toStdString();
}

void Fill(TTestEngine engine, QSqlDatabase& db) {
  sample::MakeEmptySchema(db);
  Run(db, "CREATE TABLE GUARDED (ID INTEGER NOT NULL PRIMARY KEY, VALOR VARCHAR(20) NOT NULL)");
  // SQLite has no CREATE SEQUENCE.
  if (engine != TTestEngine::SQLite) Run(db, "CREATE SEQUENCE GUARDED_SEQ");
  if (HostEngine(engine) == TDbEngine::Firebird) {
    Run(db, "CREATE PROCEDURE CHANGE_GUARDED AS BEGIN UPDATE GUARDED SET VALOR = 'mudado'; END");
    // SUSPEND returns the row to the caller, so the procedure can be read with SELECT although
    // each call advances the generator by 1.
    Run(db,
        "CREATE PROCEDURE NEXT_GUARDED RETURNS (N BIGINT) AS "
        "BEGIN N = GEN_ID(GUARDED_SEQ, 1); SUSPEND; END");
    // The right belongs to the procedure, so its caller can advance the generator without a grant
    // on it.
    Run(db, "GRANT USAGE ON SEQUENCE GUARDED_SEQ TO PROCEDURE NEXT_GUARDED");
  }
  Run(db, "INSERT INTO GUARDED (ID, VALOR) VALUES (1, 'original')");
}

// Whether another connection may write the SQLite file now, without waiting for a lock.
std::string AnotherSqliteWriter(const std::string& file) {
  sqlite3* db = nullptr;
  std::string answer = "outra conexão escreve: ";
  // The update keeps the value as it is but still needs the write lock. The new connection has no
  // busy timeout, so a lock held elsewhere fails it at once.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, "UPDATE GUARDED SET VALOR = VALOR WHERE ID = 1", nullptr, nullptr,
                   nullptr) == SQLITE_OK) {
    answer += "sim";
  } else {
    // The message belongs to the connection, so it is copied before the close.
    answer += sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return answer;
}
}  // namespace

std::string GuardedReaderUrl(TTestEngine engine) {
  return MakeEngineDatabase(engine, kName, [engine](QSqlDatabase& db) { Fill(engine, db); });
}

std::string GuardedWriterUrl(TTestEngine engine) {
  // Without a default, the compiler can warn when a new engine is not handled here. Both Firebird
  // cases leave the switch for the grants below it.
  switch (engine) {
    case TTestEngine::SQLite:
      return GuardedAccountUrl(engine, "writer", {});
    case TTestEngine::PostgreSQL:
    case TTestEngine::PgBouncer:
    case TTestEngine::PgStandby:
      return GuardedAccountUrl(engine, "writer",
                               {"GRANT ALL ON GUARDED TO %1", "GRANT ALL ON GUARDED_SEQ TO %1"});
    case TTestEngine::Firebird:
    case TTestEngine::FirebirdServer:
      break;
  }
  return GuardedAccountUrl(
      engine, "WRITER",
      {"GRANT ALL ON GUARDED TO USER %1", "GRANT EXECUTE ON PROCEDURE CHANGE_GUARDED TO USER %1"});
}

std::string GuardedAccountUrl(TTestEngine engine, const std::string& account,
                              const std::vector<std::string>& grants) {
  // Called for its effect alone: the account's grants name objects that Fill creates.
  GuardedReaderUrl(engine);
  return MakeEngineAccount(engine, kName, account, grants);
}

std::string GuardedState(TTestEngine engine) {
  std::string state;
  RunAsEngineAdministrator(engine, kName, [&](QSqlDatabase& db) {
    state = "VALOR " + Value(db, "SELECT VALOR FROM GUARDED WHERE ID = 1");
    switch (engine) {
      case TTestEngine::SQLite:
        state += ", " + AnotherSqliteWriter(db.databaseName().toStdString());
        break;
      case TTestEngine::PostgreSQL:
      case TTestEngine::PgBouncer:
      case TTestEngine::PgStandby:
        // Both columns are needed: a fresh sequence reads 1 false, and the first nextval makes it
        // 1 true, leaving last_value unchanged.
        state += ", GUARDED_SEQ " +
                 Value(db, "SELECT last_value || ' ' || is_called FROM GUARDED_SEQ") +
                 ", objetos grandes " + Value(db, "SELECT COUNT(*) FROM pg_largeobject_metadata");
        break;
      case TTestEngine::Firebird:
      case TTestEngine::FirebirdServer:
        // A step of 0 reads the generator without advancing it, so looking does not change the
        // state.
        state += ", GUARDED_SEQ " + Value(db, "SELECT GEN_ID(GUARDED_SEQ, 0) FROM RDB$DATABASE");
        break;
    }
  });
  return state;
}

/*
 * Makes one tiny sample database for each engine on first request and hands out its URL, kept in a
 * map for later calls. SQLite and Firebird files live in one temporary folder, while PostgreSQL
 * gets a database and a role on a server named by environment variables. Each maker fills its
 * database over a short-lived connection and, for Firebird and PostgreSQL, also grants a reader
 * whose name goes into the URL.
 */
#include "EngineSamples.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "sample/FirebirdDatabase.h"
#include "sample/SampleDatabase.h"

namespace {
// The seed of the tiny sample that the host fixture uses on SQLite.
constexpr unsigned kSeed = 7;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// The process id keeps apart test programs that share a server: kind "db" in process 4711 gives
// reports_db_4711.
std::string PostgreSqlName(const char* kind) {
  return std::string("reports_") + kind + "_" + std::to_string(getpid());
}

template <class Work>
void WithConnection(const char* driver, const std::string& database, const std::string& user,
                    Work work) {
  // The inner block ends the handle's life before removeDatabase, which must not run while a
  // QSqlDatabase of that name is in use. The fixed connection name means that calls must not be
  // nested.
  const QString name = QStringLiteral("report-sample-setup");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    db.setDatabaseName(QString::fromStdString(database));
    if (std::string(driver) == "QPSQL") {
      db.setHostName(QString::fromStdString(Env("BACKOFFICE_TEST_PG_SOCKET")));
      db.setPort(std::atoi(Env("BACKOFFICE_TEST_PG_PORT").c_str()));
    }
    if (!user.empty()) db.setUserName(QString::fromStdString(user));
    if (!db.open()) throw std::runtime_error("report sample: " + db.lastError().text().toStdString());
    work(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

void Run(QSqlDatabase& db, const std::string& statement) {
  QSqlQuery query(db);
  if (!query.exec(QString::fromStdString(statement))) {
    throw std::runtime_error(statement + ": " + query.lastError().text().toStdString());
  }
}

void Fill(QSqlDatabase& db) {
  sample::MakeSample(db, sample::SampleSize::Tiny, kSeed);
}

std::string MakeSqlite() {
  const std::string file = Folder().path().toStdString() + "/tiny.sqlite";
  WithConnection("QSQLITE", file, "", Fill);
  return "sqlite:" + file;
}

std::string MakeFirebird() {
  const std::string file = Folder().path().toStdString() + "/tiny.fdb";
  const std::string reader = "REPORT_READER";
  sample::CreateFirebirdDatabase(file, "SYSDBA", "");
  WithConnection("QIBASE", file, "SYSDBA", [&](QSqlDatabase& db) {
    Fill(db);
    sample::GrantReader(db, QString::fromStdString(reader));
  });
  return "firebird:" + reader + "@" + file;
}

// Drops this program's database and account when the tests are done.
class PostgreSqlCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    // Connects to the postgres database, since the server refuses to drop the one a session is
    // connected to. The database goes before the role, because a role that still holds rights on
    // its objects cannot be dropped.
    WithConnection("QPSQL", "postgres", Env("BACKOFFICE_TEST_PG_USER"), [](QSqlDatabase& db) {
      Run(db, "DROP DATABASE IF EXISTS " + PostgreSqlName("db") + " WITH (FORCE)");
      Run(db, "DROP ROLE IF EXISTS " + PostgreSqlName("reader"));
    });
  }
};

std::string MakePostgreSql() {
  const std::string admin = Env("BACKOFFICE_TEST_PG_USER");
  const std::string database = PostgreSqlName("db");
  const std::string reader = PostgreSqlName("reader");
  WithConnection("QPSQL", "postgres", admin, [&](QSqlDatabase& db) {
    // template0 accepts an encoding other than its own, which template1 may refuse.
    Run(db, "CREATE DATABASE " + database + " TEMPLATE template0 ENCODING 'UTF8'");
  });
  ::testing::AddGlobalTestEnvironment(new PostgreSqlCleanup);
  // A PostgreSQL session is bound to one database, so filling the new one takes a second
  // connection.
  WithConnection("QPSQL", database, admin, [&](QSqlDatabase& db) {
    Fill(db);
    sample::GrantReader(db, QString::fromStdString(reader));
  });
  return "postgresql://" + reader + "@" + Env("BACKOFFICE_TEST_PG_SOCKET") + ":" +
         Env("BACKOFFICE_TEST_PG_PORT") + "/" + database;
}
}  // namespace

bool SampleEngineAvailable(TDbEngine engine) {
  return engine != TDbEngine::PostgreSQL || !Env("BACKOFFICE_TEST_PG_SOCKET").empty();
}

std::string TinySampleUrl(TDbEngine engine) {
  static std::map<TDbEngine, std::string> made;
  auto known = made.find(engine);
  if (known != made.end()) return known->second;
  std::string url;
  switch (engine) {
    case TDbEngine::SQLite: url = MakeSqlite(); break;
    case TDbEngine::PostgreSQL: url = MakePostgreSql(); break;
    case TDbEngine::Firebird: url = MakeFirebird(); break;
    default: throw std::logic_error("report sample: no such engine");
  }
  // Reached on success only: a maker that throws leaves no entry, and the next call tries again.
  made[engine] = url;
  return url;
}

#include "FixtureDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "FixtureRows.h"
#include "sample/FirebirdDatabase.h"
#include "sample/SampleDatabase.h"

namespace {
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// The names of this program's database and reading account on the shared cluster.
std::string PostgreSqlName(const char* kind) {
  return std::string("fixture_") + kind + "_" + std::to_string(getpid());
}

// Runs work on a writing connection of the engine's driver, removed afterwards.
template <class Work>
void WithConnection(const char* driver, const std::string& database, const std::string& user,
                    Work work) {
  const QString name = QStringLiteral("fixture-setup");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    db.setDatabaseName(QString::fromStdString(database));
    if (std::string(driver) == "QPSQL") {
      db.setHostName(QString::fromStdString(Env("BACKOFFICE_TEST_PG_SOCKET")));
      db.setPort(std::atoi(Env("BACKOFFICE_TEST_PG_PORT").c_str()));
    }
    if (!user.empty()) db.setUserName(QString::fromStdString(user));
    if (!db.open()) throw std::runtime_error("fixture: " + db.lastError().text().toStdString());
    work(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

void Run(QSqlDatabase& db, const std::string& statement) {
  QSqlQuery query(db);
  if (!query.exec(QString::fromStdString(statement))) {
    throw std::runtime_error("fixture: " + statement + ": " +
                             query.lastError().text().toStdString());
  }
}

void Fill(QSqlDatabase& db) {
  sample::MakeEmptySchema(db);
  WriteFixtureRows(db);
}

std::string MakeSqlite() {
  const std::string file = Folder().path().toStdString() + "/fixture.sqlite";
  WithConnection("QSQLITE", file, "", Fill);
  return "sqlite:" + file;
}

std::string MakeFirebird() {
  const std::string file = Folder().path().toStdString() + "/fixture.fdb";
  const std::string reader = "FIXTURE_READER";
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
    Run(db, "CREATE DATABASE " + database + " TEMPLATE template0 ENCODING 'UTF8'");
  });
  ::testing::AddGlobalTestEnvironment(new PostgreSqlCleanup);
  WithConnection("QPSQL", database, admin, [&](QSqlDatabase& db) {
    Fill(db);
    sample::GrantReader(db, QString::fromStdString(reader));
  });
  return "postgresql://" + reader + "@" + Env("BACKOFFICE_TEST_PG_SOCKET") + ":" +
         Env("BACKOFFICE_TEST_PG_PORT") + "/" + database;
}
}  // namespace

bool EngineAvailable(TDbEngine engine) {
  return engine != TDbEngine::PostgreSQL || !Env("BACKOFFICE_TEST_PG_SOCKET").empty();
}

std::string FixtureUrl(TDbEngine engine) {
  static std::map<TDbEngine, std::string> made;
  auto known = made.find(engine);
  if (known != made.end()) return known->second;
  std::string url;
  switch (engine) {
    case TDbEngine::SQLite:
      url = MakeSqlite();
      break;
    case TDbEngine::PostgreSQL:
      url = MakePostgreSql();
      break;
    case TDbEngine::Firebird:
      url = MakeFirebird();
      break;
    default:
      throw std::logic_error("fixture: no such engine");
  }
  made[engine] = url;
  return url;
}

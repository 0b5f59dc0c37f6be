#include "EngineDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <stdexcept>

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

// The names of this program's database or reading account on the shared cluster.
std::string PostgreSqlName(const std::string& name, const char* kind) {
  return name + "_" + kind + "_" + std::to_string(getpid());
}

// Runs work on a writing connection of the engine's driver, removed afterwards.
void WithConnection(const char* driver, const std::string& database, const std::string& user,
                    const std::function<void(QSqlDatabase&)>& work) {
  const QString connection = QStringLiteral("test-database-setup");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection);
    db.setDatabaseName(QString::fromStdString(database));
    if (std::string(driver) == "QPSQL") {
      db.setHostName(QString::fromStdString(Env("BACKOFFICE_TEST_PG_SOCKET")));
      db.setPort(std::atoi(Env("BACKOFFICE_TEST_PG_PORT").c_str()));
    }
    if (!user.empty()) db.setUserName(QString::fromStdString(user));
    if (!db.open())
      throw std::runtime_error("test database: " + db.lastError().text().toStdString());
    work(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(connection);
}

void Run(QSqlDatabase& db, const std::string& statement) {
  QSqlQuery query(db);
  if (!query.exec(QString::fromStdString(statement))) {
    throw std::runtime_error(statement + ": " + query.lastError().text().toStdString());
  }
}

// Drops this program's database and account when the tests are done.
class PostgreSqlCleanup : public ::testing::Environment {
 public:
  explicit PostgreSqlCleanup(std::string name) : name_(std::move(name)) {}
  void TearDown() override {
    WithConnection("QPSQL", "postgres", Env("BACKOFFICE_TEST_PG_USER"), [this](QSqlDatabase& db) {
      Run(db, "DROP DATABASE IF EXISTS " + PostgreSqlName(name_, "db") + " WITH (FORCE)");
      Run(db, "DROP ROLE IF EXISTS " + PostgreSqlName(name_, "reader"));
    });
  }

 private:
  std::string name_;
};

using TFill = std::function<void(QSqlDatabase&)>;

std::string MakeSqlite(const std::string& name, const TFill& fill) {
  const std::string file = Folder().path().toStdString() + "/" + name + ".sqlite";
  WithConnection("QSQLITE", file, "", fill);
  return "sqlite:" + file;
}

std::string MakeFirebird(const std::string& name, const TFill& fill) {
  const std::string file = Folder().path().toStdString() + "/" + name + ".fdb";
  const std::string reader = "READER_" + name;
  sample::CreateFirebirdDatabase(file, "SYSDBA", "");
  WithConnection("QIBASE", file, "SYSDBA", [&](QSqlDatabase& db) {
    fill(db);
    sample::GrantReader(db, QString::fromStdString(reader));
  });
  return "firebird:" + reader + "@" + file;
}

std::string MakePostgreSql(const std::string& name, const TFill& fill) {
  const std::string admin = Env("BACKOFFICE_TEST_PG_USER");
  const std::string database = PostgreSqlName(name, "db");
  const std::string reader = PostgreSqlName(name, "reader");
  WithConnection("QPSQL", "postgres", admin, [&](QSqlDatabase& db) {
    Run(db, "CREATE DATABASE " + database + " TEMPLATE template0 ENCODING 'UTF8'");
  });
  ::testing::AddGlobalTestEnvironment(new PostgreSqlCleanup(name));
  WithConnection("QPSQL", database, admin, [&](QSqlDatabase& db) {
    fill(db);
    sample::GrantReader(db, QString::fromStdString(reader));
  });
  return "postgresql://" + reader + "@" + Env("BACKOFFICE_TEST_PG_SOCKET") + ":" +
         Env("BACKOFFICE_TEST_PG_PORT") + "/" + database;
}
}  // namespace

bool EngineAvailable(TDbEngine engine) {
  return engine != TDbEngine::PostgreSQL || !Env("BACKOFFICE_TEST_PG_SOCKET").empty();
}

std::string MakeEngineDatabase(TDbEngine engine, const std::string& name, const TFill& fill) {
  static std::map<std::pair<TDbEngine, std::string>, std::string> made;
  const auto key = std::make_pair(engine, name);
  auto known = made.find(key);
  if (known != made.end()) return known->second;
  std::string url;
  switch (engine) {
    case TDbEngine::SQLite:
      url = MakeSqlite(name, fill);
      break;
    case TDbEngine::PostgreSQL:
      url = MakePostgreSql(name, fill);
      break;
    case TDbEngine::Firebird:
      url = MakeFirebird(name, fill);
      break;
    default:
      throw std::logic_error("test database: no such engine");
  }
  made[key] = url;
  return url;
}

#include "EngineDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <ostream>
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

// The names of this program's database or reading account on a shared server.
std::string ServerName(const std::string& name, const char* kind) {
  return name + "_" + kind + "_" + std::to_string(getpid());
}

// The reading account's password on the Firebird server.
constexpr const char* kServerReaderPassword = "reader-only";

// The test PostgreSQL cluster's database as its superuser.
TDbLocation PostgreSqlAdministrator(const std::string& database) {
  return TDbLocation::Parse("postgresql://" + Env("BACKOFFICE_TEST_PG_USER") + "@" +
                            Env("BACKOFFICE_TEST_PG_SOCKET") + ":" +
                            Env("BACKOFFICE_TEST_PG_PORT") + "/" + database);
}

// The Firebird server's database file as its administrator.
TDbLocation FirebirdServerAdministrator(const std::string& file) {
  return TDbLocation::Parse("firebird://" + Env("BACKOFFICE_TEST_FB_USER") + "@" +
                            Env("BACKOFFICE_TEST_FB_SERVER") + file);
}

// Runs work on a writing connection to the location, removed afterwards.
void WithConnection(const TDbLocation& location, const std::string& password,
                    const std::function<void(QSqlDatabase&)>& work) {
  const QString connection = QStringLiteral("test-database-setup");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(DriverName(location.engine), connection);
    db.setDatabaseName(QString::fromStdString(location.path));
    if (!location.host.empty()) db.setHostName(QString::fromStdString(location.EngineHost()));
    if (location.port) db.setPort(location.port);
    if (!location.user.empty()) db.setUserName(QString::fromStdString(location.user));
    if (!password.empty()) db.setPassword(QString::fromStdString(password));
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

// Drops this program's database and account on a server when the tests are done.
class ServerCleanup : public ::testing::Environment {
 public:
  explicit ServerCleanup(std::function<void()> cleanup) : cleanup_(std::move(cleanup)) {}
  void TearDown() override { cleanup_(); }

 private:
  std::function<void()> cleanup_;
};

using TFill = std::function<void(QSqlDatabase&)>;

std::string MakeSqlite(const std::string& name, const TFill& fill) {
  const std::string file = Folder().path().toStdString() + "/" + name + ".sqlite";
  WithConnection(TDbLocation::Parse("sqlite:" + file), "", fill);
  return "sqlite:" + file;
}

std::string MakeFirebird(const std::string& name, const TFill& fill) {
  const std::string file = Folder().path().toStdString() + "/" + name + ".fdb";
  const std::string reader = "READER_" + name;
  sample::CreateFirebirdDatabase(file, "SYSDBA", "");
  WithConnection(TDbLocation::Parse("firebird:SYSDBA@" + file), "", [&](QSqlDatabase& db) {
    fill(db);
    sample::GrantReader(db, QString::fromStdString(reader));
  });
  return "firebird:" + reader + "@" + file;
}

// On the server the reading account is a user of its own, created with a password.
std::string MakeFirebirdServer(const std::string& name, const TFill& fill) {
  const std::string file = Env("BACKOFFICE_TEST_FB_DIR") + "/" + ServerName(name, "db") + ".fdb";
  const std::string reader = ServerName(name, "reader");
  const std::string password = Env("BACKOFFICE_TEST_FB_PASSWORD");
  const TDbLocation admin = FirebirdServerAdministrator(file);
  sample::CreateFirebirdDatabase(admin.EngineHost() + ":" + file, admin.user, password);
  WithConnection(admin, password, [&](QSqlDatabase& db) {
    Run(db, "CREATE OR ALTER USER " + reader + " PASSWORD '" + kServerReaderPassword +
                "' USING PLUGIN Srp");
    fill(db);
    sample::GrantReader(db, QString::fromStdString(reader));
  });
  ::testing::AddGlobalTestEnvironment(new ServerCleanup([admin, password, reader] {
    WithConnection(admin, password,
                   [&](QSqlDatabase& db) { Run(db, "DROP USER " + reader + " USING PLUGIN Srp"); });
  }));
  setenv("BACKOFFICE_DB_PASSWORD", kServerReaderPassword, 1);
  return "firebird://" + reader + "@" + Env("BACKOFFICE_TEST_FB_SERVER") + file;
}

std::string MakePostgreSql(const std::string& name, const TFill& fill) {
  const std::string database = ServerName(name, "db");
  const std::string reader = ServerName(name, "reader");
  RunAsPostgreSqlAdministrator("CREATE DATABASE " + database +
                               " TEMPLATE template0 ENCODING 'UTF8'");
  ::testing::AddGlobalTestEnvironment(new ServerCleanup([database, reader] {
    RunAsPostgreSqlAdministrator("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    RunAsPostgreSqlAdministrator("DROP ROLE IF EXISTS " + reader);
  }));
  WithConnection(PostgreSqlAdministrator(database), "", [&](QSqlDatabase& db) {
    fill(db);
    sample::GrantReader(db, QString::fromStdString(reader));
  });
  return "postgresql://" + reader + "@" + Env("BACKOFFICE_TEST_PG_SOCKET") + ":" +
         Env("BACKOFFICE_TEST_PG_PORT") + "/" + database;
}
}  // namespace

TDbEngine HostEngine(TTestEngine engine) {
  switch (engine) {
    case TTestEngine::SQLite:
      return TDbEngine::SQLite;
    case TTestEngine::PostgreSQL:
      return TDbEngine::PostgreSQL;
    case TTestEngine::Firebird:
    case TTestEngine::FirebirdServer:
      break;
  }
  return TDbEngine::Firebird;
}

const char* TestEngineName(TTestEngine engine) {
  return engine == TTestEngine::FirebirdServer ? "FirebirdServer" : EngineName(HostEngine(engine));
}

void PrintTo(TTestEngine engine, std::ostream* out) {
  *out << TestEngineName(engine);
}

bool EngineAvailable(TTestEngine engine) {
  switch (engine) {
    case TTestEngine::PostgreSQL:
      return !Env("BACKOFFICE_TEST_PG_SOCKET").empty();
    case TTestEngine::FirebirdServer:
      return !Env("BACKOFFICE_TEST_FB_SERVER").empty();
    case TTestEngine::SQLite:
    case TTestEngine::Firebird:
      break;
  }
  return true;
}

void RunAsPostgreSqlAdministrator(const std::string& statement, const std::string& database) {
  WithConnection(PostgreSqlAdministrator(database), "",
                 [&](QSqlDatabase& db) { Run(db, statement); });
}

std::string PostgreSqlAdministratorValue(const std::string& statement,
                                         const std::string& database) {
  std::string value;
  WithConnection(PostgreSqlAdministrator(database), "", [&](QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(QString::fromStdString(statement)) || !query.next()) {
      throw std::runtime_error(statement + ": " + query.lastError().text().toStdString());
    }
    value = query.value(0).toString().toStdString();
  });
  return value;
}

std::string MakeEngineDatabase(TTestEngine engine, const std::string& name, const TFill& fill) {
  static std::map<std::pair<TTestEngine, std::string>, std::string> made;
  const auto key = std::make_pair(engine, name);
  auto known = made.find(key);
  if (known != made.end()) return known->second;
  std::string url;
  switch (engine) {
    case TTestEngine::SQLite:
      url = MakeSqlite(name, fill);
      break;
    case TTestEngine::PostgreSQL:
      url = MakePostgreSql(name, fill);
      break;
    case TTestEngine::Firebird:
      url = MakeFirebird(name, fill);
      break;
    case TTestEngine::FirebirdServer:
      url = MakeFirebirdServer(name, fill);
      break;
  }
  made[key] = url;
  return url;
}

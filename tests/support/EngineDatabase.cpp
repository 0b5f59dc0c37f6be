/*
 * Builds the tests' databases and accounts on each engine and composes the address through which
 * the host opens them. MakeEngineDatabase creates the database, adds a reading account, fills and
 * grants as administrator, then remembers the account, so a later call for the same name only
 * composes an address. PgBouncer and the standby hold nothing themselves: ServingEngine sends
 * their writes to the PostgreSQL cluster, and just the returned address differs. Cleanups are
 * registered as things are made and run in reverse. WithConnection uses one fixed connection name,
 * so its calls may follow one another but must not nest.
 */
#include "EngineDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <map>
#include <ostream>
#include <stdexcept>

#include "sample/FirebirdDatabase.h"
#include "sample/SampleDatabase.h"

namespace {
// An unset variable becomes an empty string, since a std::string must not be built from null;
// EngineAvailable relies on this.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Holds the SQLite and embedded Firebird files; made at first use and removed with its content
// when the program exits.
QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// The names of this program's database or reading account on a shared server.
std::string ServerName(const std::string& name, const char* kind) {
  // The process id keeps test programs that share a server apart: "orders" and "db" in process
  // 4321 give "orders_db_4321". The result goes unquoted into SQL, so name must be a plain
  // identifier.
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

// The test PostgreSQL cluster's standby as the cluster's superuser.
TDbLocation PostgreSqlStandbyAdministrator(const std::string& database) {
  return TDbLocation::Parse("postgresql://" + Env("BACKOFFICE_TEST_PG_USER") + "@" +
                            Env("BACKOFFICE_TEST_PG_STANDBY_SOCKET") + ":" +
                            Env("BACKOFFICE_TEST_PG_STANDBY_PORT") + "/" + database);
}

// Runs work on a writing connection to the location, removed afterwards.
void WithConnection(const TDbLocation& location, const std::string& password,
                    const std::function<void(QSqlDatabase&)>& work) {
  // A name of its own leaves the application's default connection untouched.
  const QString connection = QStringLiteral("test-database-setup");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(DriverName(location.engine), connection);
    db.setDatabaseName(QString::fromStdString(location.path));
    // An empty host, user or password and a port of 0 are left unset, so the driver's defaults
    // stand.
    if (!location.host.empty()) db.setHostName(QString::fromStdString(location.EngineHost()));
    if (location.port) db.setPort(location.port);
    if (!location.user.empty()) db.setUserName(QString::fromStdString(location.user));
    if (!password.empty()) db.setPassword(QString::fromStdString(password));
    if (!db.open())
      throw std::runtime_error("test database: " + db.lastError().text().toStdString());
    work(db);
    db.close();
  }
  // The handle must be gone before this, hence the block above: Qt otherwise warns that the
  // connection is still in use.
  QSqlDatabase::removeDatabase(connection);
}

// Turns a failed statement into an exception that names it. The query ends with this call, so it
// no longer holds the connection when WithConnection removes it.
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
  // Runs after the last test, when the function that registered it has long returned, so the
  // lambdas given here capture by copy.
  std::function<void()> cleanup_;
};

using TFill = std::function<void(QSqlDatabase&)>;

// The address of the database of that name on the engine, as the host takes it, through an
// account: its file, or its database on the server.
std::string AddressAs(TTestEngine engine, const std::string& name, const std::string& account) {
  // The switch names each engine and has no default, so a compiler can warn when a new one is
  // added; the last case leaves it for the final return.
  switch (engine) {
    case TTestEngine::SQLite:
      return "sqlite:" + Folder().path().toStdString() + "/" + name + ".sqlite";
    case TTestEngine::PostgreSQL:
      return "postgresql://" + account + "@" + Env("BACKOFFICE_TEST_PG_SOCKET") + ":" +
             Env("BACKOFFICE_TEST_PG_PORT") + "/" + ServerName(name, "db");
    // The pooler and the standby use the cluster's database name; just the socket and port differ.
    case TTestEngine::PgBouncer:
      return "postgresql://" + account + "@" + Env("BACKOFFICE_TEST_PGB_SOCKET") + ":" +
             Env("BACKOFFICE_TEST_PGB_PORT") + "/" + ServerName(name, "db");
    case TTestEngine::PgStandby:
      return "postgresql://" + account + "@" + Env("BACKOFFICE_TEST_PG_STANDBY_SOCKET") + ":" +
             Env("BACKOFFICE_TEST_PG_STANDBY_PORT") + "/" + ServerName(name, "db");
    case TTestEngine::Firebird:
      return "firebird:" + account + "@" + Folder().path().toStdString() + "/" + name + ".fdb";
    case TTestEngine::FirebirdServer:
      break;
  }
  // No separator is put between the server and the directory, so the two values must bring it
  // themselves.
  return "firebird://" + account + "@" + Env("BACKOFFICE_TEST_FB_SERVER") +
         Env("BACKOFFICE_TEST_FB_DIR") + "/" + ServerName(name, "db") + ".fdb";
}

// The engine's administrator: the cluster's superuser, SYSDBA.
std::string Administrator(TTestEngine engine) {
  // Mapped first, so PgBouncer and the standby get the cluster's superuser. SQLite ends at SYSDBA
  // too, without effect, as AddressAs leaves the account out of a SQLite address.
  switch (ServingEngine(engine)) {
    case TTestEngine::PostgreSQL:
      return Env("BACKOFFICE_TEST_PG_USER");
    case TTestEngine::FirebirdServer:
      return Env("BACKOFFICE_TEST_FB_USER");
    case TTestEngine::SQLite:
    case TTestEngine::Firebird:
    case TTestEngine::PgBouncer:
    case TTestEngine::PgStandby:
      break;
  }
  return "SYSDBA";
}

// Leads past the pooler and the standby straight to the cluster, because a hot standby refuses
// writes.
TDbLocation AdministratorLocation(TTestEngine engine, const std::string& name) {
  const TTestEngine serving = ServingEngine(engine);
  return TDbLocation::Parse(AddressAs(serving, name, Administrator(serving)));
}

// Empty for the engines that ask no password here; WithConnection then sets none.
std::string AdministratorPassword(TTestEngine engine) {
  return engine == TTestEngine::FirebirdServer ? Env("BACKOFFICE_TEST_FB_PASSWORD") : "";
}

// Creates an account of the server's that the host logs in with, dropped when the tests are
// done; embedded Firebird takes any name as given, and SQLite has no accounts.
void AddLogin(TTestEngine engine, const std::string& name, const std::string& account) {
  // The database must exist already: the Firebird user is created over a connection to it, and
  // both cleanups connect to it again.
  const TDbLocation admin = AdministratorLocation(engine, name);
  const std::string password = AdministratorPassword(engine);
  if (engine == TTestEngine::FirebirdServer) {
    WithConnection(admin, password, [&](QSqlDatabase& db) {
      Run(db, "CREATE OR ALTER USER " + account + " PASSWORD '" + kServerReaderPassword +
                  "' USING PLUGIN Srp");
    });
    ::testing::AddGlobalTestEnvironment(new ServerCleanup([admin, password, account] {
      WithConnection(admin, password, [&](QSqlDatabase& db) {
        // Firebird keeps users separately for each plugin, so the drop names the one that the user
        // was created with.
        Run(db, "DROP USER " + account + " USING PLUGIN Srp");
      });
    }));
    // The host looks here first for its password.
    setenv("BACKOFFICE_DB_PASSWORD", kServerReaderPassword, 1);
  } else if (ServingEngine(engine) == TTestEngine::PostgreSQL) {
    RunAsPostgreSqlAdministrator("CREATE ROLE " + account + " LOGIN");
    // The cleanups run in the reverse order of their making: the database is still there, and
    // the role's grants in it go first.
    ::testing::AddGlobalTestEnvironment(new ServerCleanup([admin, account] {
      // DROP OWNED reaches the grants of the connected database, so it runs in the test's own and
      // not in "postgres". DROP ROLE would refuse a role that still has grants.
      WithConnection(admin, "", [&](QSqlDatabase& db) { Run(db, "DROP OWNED BY " + account); });
      RunAsPostgreSqlAdministrator("DROP ROLE " + account);
    }));
  }
}

// Creates the database of that name on the engine, empty, through its administrator; a server's
// database is dropped when the tests are done.
void CreateDatabase(TTestEngine engine, const std::string& name) {
  const TDbLocation admin = AdministratorLocation(engine, name);
  switch (ServingEngine(engine)) {
    // SQLite's file appears when a connection first opens it. The other two never come out of
    // ServingEngine.
    case TTestEngine::SQLite:
    case TTestEngine::PgBouncer:
    case TTestEngine::PgStandby:
      break;
    case TTestEngine::PostgreSQL:
      // PostgreSQL accepts an encoding other than the template's only when copying template0.
      RunAsPostgreSqlAdministrator("CREATE DATABASE " + admin.path +
                                   " TEMPLATE template0 ENCODING 'UTF8'");
      ::testing::AddGlobalTestEnvironment(new ServerCleanup([database = admin.path] {
        // FORCE ends sessions still open on the database, such as a pooler's idle ones, which
        // would otherwise make the drop fail.
        RunAsPostgreSqlAdministrator("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
      }));
      break;
    case TTestEngine::Firebird:
      sample::CreateFirebirdDatabase(admin.path, admin.user, "");
      break;
    case TTestEngine::FirebirdServer:
      // A server's database is named to Firebird as host:path, the embedded one by its path alone.
      sample::CreateFirebirdDatabase(admin.EngineHost() + ":" + admin.path, admin.user,
                                     AdministratorPassword(engine));
      break;
  }
}
}  // namespace

// Applying it twice changes nothing, so callers may pass an engine that is already mapped, as
// AdministratorLocation does through Administrator.
TTestEngine ServingEngine(TTestEngine engine) {
  const bool cluster = engine == TTestEngine::PgBouncer || engine == TTestEngine::PgStandby;
  return cluster ? TTestEngine::PostgreSQL : engine;
}

TDbEngine HostEngine(TTestEngine engine) {
  switch (engine) {
    case TTestEngine::SQLite:
      return TDbEngine::SQLite;
    case TTestEngine::PostgreSQL:
    case TTestEngine::PgBouncer:
    case TTestEngine::PgStandby:
      return TDbEngine::PostgreSQL;
    case TTestEngine::Firebird:
    case TTestEngine::FirebirdServer:
      break;
  }
  return TDbEngine::Firebird;
}

// The first three need names of their own: under the host's engine name, PgBouncer and the standby
// would read the same as PostgreSQL, and FirebirdServer the same as Firebird.
const char* TestEngineName(TTestEngine engine) {
  switch (engine) {
    case TTestEngine::FirebirdServer:
      return "FirebirdServer";
    case TTestEngine::PgBouncer:
      return "PgBouncer";
    case TTestEngine::PgStandby:
      return "PgStandby";
    case TTestEngine::SQLite:
    case TTestEngine::PostgreSQL:
    case TTestEngine::Firebird:
      break;
  }
  return EngineName(HostEngine(engine));
}

// GoogleTest finds this by overload and prints the name, not the enum's bytes, in its messages.
void PrintTo(TTestEngine engine, std::ostream* out) {
  *out << TestEngineName(engine);
}

// An unset and an empty variable both mean that the engine was not started; the ports, users and
// folders are not checked.
bool EngineAvailable(TTestEngine engine) {
  switch (engine) {
    case TTestEngine::PostgreSQL:
      return !Env("BACKOFFICE_TEST_PG_SOCKET").empty();
    case TTestEngine::PgBouncer:
      return !Env("BACKOFFICE_TEST_PGB_SOCKET").empty();
    case TTestEngine::PgStandby:
      return !Env("BACKOFFICE_TEST_PG_STANDBY_SOCKET").empty();
    case TTestEngine::FirebirdServer:
      return !Env("BACKOFFICE_TEST_FB_SERVER").empty();
    case TTestEngine::SQLite:
    case TTestEngine::Firebird:
      break;
  }
  return true;
}

// The statement runs by itself outside a transaction block, as CREATE DATABASE and DROP DATABASE
// require.
void RunAsPostgreSqlAdministrator(const std::string& statement, const std::string& database) {
  WithConnection(PostgreSqlAdministrator(database), "",
                 [&](QSqlDatabase& db) { Run(db, statement); });
}

namespace {
std::string FirstValue(const TDbLocation& location, const std::string& statement) {
  std::string value;
  WithConnection(location, "", [&](QSqlDatabase& db) {
    QSqlQuery query(db);
    // A statement without a row throws as well, so an empty result means a NULL or an empty text.
    if (!query.exec(QString::fromStdString(statement)) || !query.next()) {
      throw std::runtime_error(statement + ": " + query.lastError().text().toStdString());
    }
    value = query.value(0).toString().toStdString();
  });
  return value;
}
}  // namespace

std::string PostgreSqlAdministratorValue(const std::string& statement,
                                         const std::string& database) {
  return FirstValue(PostgreSqlAdministrator(database), statement);
}

std::string PostgreSqlStandbyValue(const std::string& statement, const std::string& database) {
  return FirstValue(PostgreSqlStandbyAdministrator(database), statement);
}

std::string PostgreSqlDatabaseName(const std::string& name) {
  return ServerName(name, "db");
}

void AwaitStandbyReplay() {
  // Read once, before the wait, so writes made meanwhile do not move the goal.
  const std::string written = PostgreSqlAdministratorValue("SELECT pg_current_wal_lsn()");
  // Compared by the server as pg_lsn, because text would order positions wrongly: "0/9000000"
  // sorts after "0/10000000" though it is the earlier one.
  const std::string replayed = "SELECT pg_last_wal_replay_lsn() >= '" + written + "'::pg_lsn";
  QElapsedTimer clock;
  clock.start();
  // Qt turns a PostgreSQL boolean into "true" or "false". A NULL position gives an empty text,
  // which keeps the loop waiting.
  while (PostgreSqlStandbyValue(replayed) != "true") {
    if (clock.elapsed() > 60000)
      throw std::runtime_error("the standby did not replay " + written + " in 60 seconds");
    QThread::msleep(20);
  }
}

std::string MakeEngineDatabase(TTestEngine engine, const std::string& name, const TFill& fill) {
  // Each database's reading account, made once on the engine that holds it.
  static std::map<std::pair<TTestEngine, std::string>, std::string> made;
  // Keyed by the serving engine, so a database made for PostgreSQL is found again for PgBouncer
  // and the standby.
  const auto key = std::make_pair(ServingEngine(engine), name);
  auto known = made.find(key);
  // fill does not run again: the first call for a name decides its content, whichever of the
  // cluster's engines it came through.
  if (known != made.end()) {
    // The database may have been made through PostgreSQL a moment ago and not have reached the
    // standby.
    if (engine == TTestEngine::PgStandby) AwaitStandbyReplay();
    return AddressAs(engine, name, known->second);
  }
  CreateDatabase(engine, name);
  // The reading account of the sample's set-up; SQLite has none and is read as a file.
  const std::string reader =
      engine == TTestEngine::Firebird ? "READER_" + name : ServerName(name, "reader");
  // Comes after the database, which AddLogin connects to, and before the grants, which name the
  // account.
  if (engine != TTestEngine::SQLite) AddLogin(engine, name, reader);
  // Filled first, so that the tables exist when the reader is granted access to them.
  RunAsEngineAdministrator(engine, name, [&](QSqlDatabase& db) {
    fill(db);
    if (engine != TTestEngine::SQLite) sample::GrantReader(db, QString::fromStdString(reader));
  });
  // Recorded only after fill and grants have succeeded, so a half-made database is never handed
  // out as known.
  made[key] = reader;
  if (engine == TTestEngine::PgStandby) AwaitStandbyReplay();
  return AddressAs(engine, name, reader);
}

std::string MakeEngineAccount(TTestEngine engine, const std::string& name,
                              const std::string& account, const std::vector<std::string>& grants) {
  const std::string login =
      engine == TTestEngine::Firebird ? account : ServerName(account, "account");
  // Accounts are not remembered as databases are, and PostgreSQL roles belong to the whole
  // cluster, so there each account name can be made once per program, whatever the database.
  AddLogin(engine, name, login);
  RunAsEngineAdministrator(engine, name, [&](QSqlDatabase& db) {
    for (const std::string& grant : grants) {
      // With account "auditor" in process 4321, "GRANT SELECT ON items TO %1" ends in
      // "auditor_account_4321" on a server.
      Run(db, QString::fromStdString(grant).arg(QString::fromStdString(login)).toStdString());
    }
  });
  if (engine == TTestEngine::PgStandby) AwaitStandbyReplay();
  return AddressAs(engine, name, login);
}

// For the standby the work is done on the cluster; a caller that reads it there afterwards calls
// AwaitStandbyReplay first.
void RunAsEngineAdministrator(TTestEngine engine, const std::string& name, const TFill& work) {
  WithConnection(AdministratorLocation(engine, name), AdministratorPassword(engine), work);
}

#pragma once
// Databases that tests make on a real engine through an account that may write, and the address
// through which the host reads them with an account that may only read. PostgreSQL is the test
// script's throwaway cluster (BACKOFFICE_TEST_PG_SOCKET, _PORT, _USER); the Firebird server is
// the test script's throwaway server on the loopback (BACKOFFICE_TEST_FB_SERVER, _DIR, _USER,
// _PASSWORD); embedded Firebird runs from a temporary file; SQLite is a temporary file.
#include <QSqlDatabase>
#include <functional>
#include <string>
#include <vector>

#include "db/Connection.h"

// The engines that the tests run on: each of the host's, Firebird both embedded and through a
// server, the PostgreSQL cluster through the test script's PgBouncer in transaction pooling
// (BACKOFFICE_TEST_PGB_SOCKET, _PORT), where each transaction may be served by another of the
// pool's server connections, and the cluster's hot standby (BACKOFFICE_TEST_PG_STANDBY_SOCKET,
// _PORT), whose databases and accounts are made on the cluster and read once the standby has
// replayed them.
enum class TTestEngine { SQLite, PostgreSQL, Firebird, FirebirdServer, PgBouncer, PgStandby };

// The engine that holds the databases: the PostgreSQL cluster for PgBouncer and the standby, else
// the engine.
TTestEngine ServingEngine(TTestEngine engine);

// The host's engine behind the test engine.
TDbEngine HostEngine(TTestEngine engine);
// The name in test names: SQLite, PostgreSQL, Firebird, FirebirdServer, PgBouncer or PgStandby.
const char* TestEngineName(TTestEngine engine);
void PrintTo(TTestEngine engine, std::ostream* out);
// Whether the engine can be reached here: SQLite and embedded Firebird always, PostgreSQL,
// PgBouncer, the standby and the Firebird server when the test script started them.
bool EngineAvailable(TTestEngine engine);
// Makes the database of that name on the engine once per test program, filled by fill, and
// returns the host's read-only address of it (sqlite:, postgresql://, firebird: or firebird://
// URL). The Firebird server's reading account asks a password: it is put in
// BACKOFFICE_DB_PASSWORD, where the host looks first (the other engines take none here).
std::string MakeEngineDatabase(TTestEngine engine, const std::string& name,
                               const std::function<void(QSqlDatabase&)>& fill);
// An account of the test's own that logs in to the database of that name on the engine (made first
// by MakeEngineDatabase), with the administrator's grants, each a statement in which %1 stands
// for the account's name; returns the host's address of the database through the account. On
// the servers the account is created (a name of this test program's own, made from account);
// embedded Firebird takes the name as given; SQLite has no accounts, and the address is the
// file's, which this program may write. The Firebird server's accounts have the password of the
// reading account, which BACKOFFICE_DB_PASSWORD holds.
std::string MakeEngineAccount(TTestEngine engine, const std::string& name,
                              const std::string& account, const std::vector<std::string>& grants);
// Runs work on a connection to the database of that name as the engine's administrator (the
// cluster's superuser, SYSDBA), which may write.
void RunAsEngineAdministrator(TTestEngine engine, const std::string& name,
                              const std::function<void(QSqlDatabase&)>& work);
// Runs a statement on the PostgreSQL cluster's database (by default "postgres") as its superuser.
void RunAsPostgreSqlAdministrator(const std::string& statement,
                                  const std::string& database = "postgres");
// The first value of a statement's first row there, as text.
std::string PostgreSqlAdministratorValue(const std::string& statement,
                                         const std::string& database = "postgres");
// The same on the cluster's standby.
std::string PostgreSqlStandbyValue(const std::string& statement,
                                   const std::string& database = "postgres");
// Returns once the standby has replayed all that the cluster has written until now.
void AwaitStandbyReplay();
// The name on the PostgreSQL cluster of this program's database of that name.
std::string PostgreSqlDatabaseName(const std::string& name);

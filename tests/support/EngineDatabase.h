#pragma once
// Databases that tests make on a real engine through an account that may write, and the address
// through which the host reads them with an account that may only read. PostgreSQL is the test
// script's throwaway cluster (BACKOFFICE_TEST_PG_SOCKET, _PORT, _USER); the Firebird server is
// the test script's throwaway server on the loopback (BACKOFFICE_TEST_FB_SERVER, _DIR, _USER,
// _PASSWORD); embedded Firebird runs from a temporary file; SQLite is a temporary file.
#include <QSqlDatabase>
#include <functional>
#include <string>

#include "db/Connection.h"

// The engines that the tests run on: each of the host's, and Firebird both embedded and through
// a server.
enum class TTestEngine { SQLite, PostgreSQL, Firebird, FirebirdServer };

// The host's engine behind the test engine.
TDbEngine HostEngine(TTestEngine engine);
// The name in test names: SQLite, PostgreSQL, Firebird or FirebirdServer.
const char* TestEngineName(TTestEngine engine);
void PrintTo(TTestEngine engine, std::ostream* out);
// Whether the engine can be reached here: SQLite and embedded Firebird always, PostgreSQL and the
// Firebird server when the test script started them.
bool EngineAvailable(TTestEngine engine);
// Makes the database of that name on the engine once per test program, filled by fill, and
// returns the host's read-only address of it (sqlite:, postgresql://, firebird: or firebird://
// URL). The Firebird server's reading account asks a password: it is put in
// BACKOFFICE_DB_PASSWORD, where the host looks first (the other engines take none here).
std::string MakeEngineDatabase(TTestEngine engine, const std::string& name,
                               const std::function<void(QSqlDatabase&)>& fill);
// Runs a statement on the PostgreSQL cluster's database (by default "postgres") as its superuser.
void RunAsPostgreSqlAdministrator(const std::string& statement,
                                  const std::string& database = "postgres");
// The first value of a statement's first row there, as text.
std::string PostgreSqlAdministratorValue(const std::string& statement,
                                         const std::string& database = "postgres");

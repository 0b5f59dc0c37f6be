#pragma once
// Databases that tests make on a real engine through an account that may write, and the address
// through which the host reads them with an account that may only read. PostgreSQL is the test
// script's throwaway cluster (BACKOFFICE_TEST_PG_SOCKET, _PORT, _USER); Firebird runs embedded
// from a temporary file; SQLite is a temporary file.
#include <QSqlDatabase>
#include <functional>
#include <string>

#include "db/Connection.h"

// Whether the engine can be reached here: SQLite and Firebird always, PostgreSQL when the test
// script started its cluster.
bool EngineAvailable(TDbEngine engine);
// Makes the database of that name on the engine once per test program, filled by fill, and
// returns the host's read-only address of it (sqlite:, postgresql:// or firebird: URL).
std::string MakeEngineDatabase(TDbEngine engine, const std::string& name,
                               const std::function<void(QSqlDatabase&)>& fill);

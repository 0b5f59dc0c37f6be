#pragma once
// The fixture rows on a real engine, made once per test program through an account that may write,
// and the address through which the host reads them with an account that may only read.
// PostgreSQL is the throwaway cluster of the test script (BACKOFFICE_TEST_PG_SOCKET, _PORT, _USER);
// Firebird runs embedded from a temporary file.
#include <string>

#include "db/Connection.h"

// Whether the engine can be reached here: SQLite and Firebird always, PostgreSQL when the test
// script started its cluster.
bool EngineAvailable(TDbEngine engine);
// The host's address of the fixture on the engine (sqlite:, postgresql:// or firebird: URL).
std::string FixtureUrl(TDbEngine engine);

#pragma once
// The fixture rows on a real engine, and the address through which the host reads them with an
// account that may only read.
#include <string>

#include "EngineDatabase.h"

// The host's address of the fixture on the engine (sqlite:, postgresql://, firebird: or
// firebird:// URL).
std::string FixtureUrl(TTestEngine engine);

#pragma once
// The client libraries of PostgreSQL and Firebird, loaded on the first connection to their engine
// (rtl/LibraryOnUse.h): one of each in every shared library that calls them.
#include "rtl/LibraryOnUse.h"

TLibraryOnUse& PostgreSqlClient();
TLibraryOnUse& FirebirdClient();

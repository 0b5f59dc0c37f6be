#pragma once
// The client libraries of PostgreSQL and Firebird, loaded on the first connection to their engine
// (rtl/LibraryOnUse.h): one of each in every shared library that calls them.
#include <ibase.h>

#include "rtl/LibraryOnUse.h"

TLibraryOnUse& PostgreSqlClient();
TLibraryOnUse& FirebirdClient();

// isc_start_transaction on one database: the client's function takes a variable list of them,
// which a definition of its own name could not pass on.
ISC_STATUS StartFirebirdTransaction(ISC_STATUS* status, isc_tr_handle* transaction,
                                    isc_db_handle* database, unsigned short length,
                                    const ISC_SCHAR* parameters);

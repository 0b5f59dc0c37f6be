#pragma once
// The account that the host reads through may do nothing the host's own guards cannot stop, for
// those statements that only read and still act beyond the database: on PostgreSQL a superuser
// runs programs and writes files through COPY ... TO, and the roles pg_execute_server_program,
// pg_read_server_files and pg_write_server_files do the same; on Firebird SYSDBA, the database's
// owner and the role RDB$ADMIN may do anything, and GEN_ID advances a generator even in a
// read-only transaction.
#include "db/Connection.h"

class TEngineReader;

// Throws EDatabaseError with one line that names the account and what it may do when it is a
// PostgreSQL superuser or a member of one (either the session's login or its current role), or a
// member of one of those roles; or when on Firebird it is SYSDBA, the database's owner, works in
// the role RDB$ADMIN, or may use a generator (USAGE granted to it, to PUBLIC, to its role, or to a
// procedure, function, package or view that it may use, directly or through others). Reads through
// the reader, on the connection's thread; nothing for the other engines.
void RefuseAccountThatMayDoMore(TDbEngine engine, TEngineReader& reader);

#pragma once
// What a statement on the host's SQLite connection may do, whatever its text: it only reads. The
// engine asks the connection's authorizer while it prepares a statement (and while it runs one
// that does more, such as VACUUM INTO), and the host's reader runs no statement that the engine
// says would write (SqliteRows.cpp).
struct sqlite3;

// Refuses, on that connection from now on: attaching and detaching a database file (VACUUM INTO
// attaches the file it writes), transactions and savepoints (a transaction left open would hold
// the file's lock for as long as the host runs, and keep other programs from writing), every
// pragma except those that describe tables and indexes, and loading an extension, which the
// connection's C interface is set to refuse too. A refused statement fails with the
// engine's "not authorized". Throws EDatabaseError when the engine refuses to set it up.
void GuardSqliteConnection(sqlite3* db);

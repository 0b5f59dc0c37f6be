#pragma once
// A database on each engine whose row, sequence and neighbouring files the tests watch while the
// host runs statements that try to change them through an account that may write: the table
// GUARDED with the row (1, 'original'), the sequence GUARDED_SEQ (a generator on Firebird), on
// Firebird the procedures CHANGE_GUARDED, which writes the row, and NEXT_GUARDED, which advances
// the generator and may use it, and the sample's empty tables.
#include <string>

#include "EngineDatabase.h"

// The host's address of the database through the sample's reading account.
std::string GuardedReaderUrl(TTestEngine engine);
// Through an account that may write: the table and, on PostgreSQL, the sequence; on Firebird the
// table and CHANGE_GUARDED, and not the generator, which the host refuses. On SQLite the file,
// which the tests may write.
std::string GuardedWriterUrl(TTestEngine engine);
// Through an account made with grants of its own, each with %1 for the account (MakeEngineAccount).
std::string GuardedAccountUrl(TTestEngine engine, const std::string& account,
                              const std::vector<std::string>& grants);
// What the tests watch, read as the administrator: the row's value, the sequence's value, on
// PostgreSQL the large objects, and on SQLite whether another connection may write the file.
std::string GuardedState(TTestEngine engine);

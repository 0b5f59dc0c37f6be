#pragma once
// INSTR on the host's SQLite connections, the engine's own function made fast for the lists that
// reports search: a list of codes, ",A,B,C,", searched once a row for ",CODE,". The engine's
// function compares the code at every place of the list, so a list of thousands of codes made a
// report take minutes. This one gives the same results for every argument: for a list that stays
// the same from row to row it finds a comma-delimited code through an index of the list's codes,
// and it searches anything else as the engine does, by the bytes.
struct sqlite3;

// Throws EDatabaseError when the engine refuses the function.
void AddSqliteTextSearch(sqlite3* db);

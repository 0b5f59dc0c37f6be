#pragma once
// Reads a statement's rows through SQLite's own interface, on the connection that the toolkit's
// driver opened: going through the toolkit's values (a variant and a UTF-16 string for every value)
// costs as much again as SQLite itself takes.
#include <vector>

#include "db/DataSet.h"
#include "db/SqlDataSet.h"

struct sqlite3;
class TRowSink;

// db is the driver's open connection; none throws EDatabaseError saying so. Throws EDatabaseError
// with SQLite's message, and refuses a statement that would write (RefuseWritingStatement).
// Dates go in as SQLite writes them, "yyyy-mm-dd", and date-times with a time as
// "yyyy-mm-dd hh:mm:ss".
void ReadSqliteRows(sqlite3* db, const AnsiString& sql, const std::vector<TBoundValue>& values,
                    int maxRecords, TRowSink& sink);

// The columns of the statement's result, prepared and not run, with the same names and declared
// types as ReadSqliteRows gives; a column of no declared type is a number when its expression is
// one (NumericExpression), where ReadSqliteRows takes the kind of its first value. Refuses as
// ReadSqliteRows does.
TResultRows DescribeSqliteStatement(sqlite3* db, const AnsiString& sql);

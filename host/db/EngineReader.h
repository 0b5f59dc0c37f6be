#pragma once
// Reads a statement's rows through the engine's own client library, on the connection that the
// toolkit's driver opened: the toolkit's driver costs a variant and a UTF-16 string for every
// value, and on the server engines round trips and transactions of its own besides. One reader
// serves one open connection, on the connection's thread.
#include <memory>
#include <vector>

#include "db/DataSet.h"
#include "db/SqlDataSet.h"

class QSqlDatabase;

class TRowSink;

class TEngineReader {
 public:
  virtual ~TEngineReader() = default;
  // Runs the statement with the values bound to its places in order and reads its rows into
  // sink, at most maxRecords of them when that is not 0; the caller finishes the sink. Throws
  // EDatabaseError with the engine's message, and what the sink throws.
  virtual void Read(const AnsiString& sql, const std::vector<TBoundValue>& values, int maxRecords,
                    TRowSink& sink) = 0;
  // The same, every row kept.
  TResultRows Read(const AnsiString& sql, const std::vector<TBoundValue>& values, int maxRecords);
  // The columns of the statement's result, their names and types as Read gives them, with no row:
  // the statement is prepared and described, never run. Throws as Read does, and refuses a
  // statement that would write as Read does.
  virtual TResultRows Describe(const AnsiString& sql, const std::vector<TBoundValue>& values) = 0;
};

// The reader of the engine behind the open driver connection, or null for an engine that only the
// toolkit's driver reads (ODBC).
std::unique_ptr<TEngineReader> MakeEngineReader(TDbEngine engine, const QSqlDatabase& db);

// The host only reads: a statement that the engine says would write is refused with this error
// before it runs.
[[noreturn]] void RefuseWritingStatement();

// The date-time of a calendar day and the milliseconds since its midnight.
TDateTime DateTimeOf(int year, int month, int day, int msecsOfDay);
// A time of day as the toolkit's driver showed one: hh:mm:ss.zzz.
AnsiString TimeOfDayText(int msecsOfDay);

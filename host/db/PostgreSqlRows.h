#pragma once
// Reads rows through libpq on the PostgreSQL driver's connection: one round trip for each
// statement, which runs in a read-only transaction of its own that is rolled back after it (parse,
// bind and execute of the unnamed statement, planned for the values it is given, between BEGIN
// READ ONLY, the time limit set for the transaction alone, and ROLLBACK in one pipeline), each
// value read from the result's text as the driver reads it. Nothing of the session is changed,
// so a pool in transaction mode (PgBouncer) may serve each statement from another server
// connection, shared with other clients.
#include "db/EngineReader.h"

typedef struct pg_conn PGconn;

class TPostgreSqlReader final : public TEngineReader {
 public:
  // A statement that runs longer than limitSeconds is stopped by the server; 0 sets no limit.
  TPostgreSqlReader(PGconn* connection, int limitSeconds)
      : connection_(connection), limitSeconds_(limitSeconds) {}
  // The places of the statement are $1, $2 ... in the order of the values. Texts travel in UTF-8,
  // dates as yyyy-mm-dd and date-times with the local time's offset; the server takes each as the
  // type that the statement gives its place.
  // Rows read for a walk (TRowSink::Streams) come one by one as the server sends them.
  void Read(const AnsiString& sql, const std::vector<TBoundValue>& values, int maxRecords,
            TRowSink& sink) override;
  using TEngineReader::Read;
  // Prepares the statement as the unnamed one and describes it, in a read-only transaction of its
  // own as Read runs it, and asks the server for its plan with the values: a statement whose plan
  // writes or locks rows, or that has no plan (a definition, a setting), is refused.
  TResultRows Describe(const AnsiString& sql, const std::vector<TBoundValue>& values) override;

 private:
  PGconn* connection_;
  int limitSeconds_;
};

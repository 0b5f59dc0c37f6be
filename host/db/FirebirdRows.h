#pragma once
// Reads rows through Firebird's client library on the Firebird driver's attachment: the reader's
// statements run in one read-only, read-committed transaction that lasts as long as the reader
// (each statement sees what was committed before it runs, and nothing is written), and each text
// is prepared once and kept prepared for the next open. A statement of a kind that does not read
// (an INSERT, a definition, a COMMIT or SET TRANSACTION, SET GENERATOR) is refused when it is
// prepared (RefuseWritingStatement).
#include <ibase.h>

#include <list>
#include <memory>
#include <string>

#include "db/EngineReader.h"

class TFirebirdReader final : public TEngineReader {
 public:
  explicit TFirebirdReader(isc_db_handle database);
  // Drops the prepared statements and ends the transaction; the attachment stays open.
  ~TFirebirdReader() override;
  TFirebirdReader(const TFirebirdReader&) = delete;
  TFirebirdReader& operator=(const TFirebirdReader&) = delete;

  // The places of the statement are '?'. Texts travel in UTF-8 as the attachment's character set
  // asks; dates and date-times go as the engine's own dates where the place is a date, else as
  // text; numbers as numbers. A statement that fails is prepared again the next time.
  void Read(const AnsiString& sql, const std::vector<TBoundValue>& values, int maxRecords,
            TRowSink& sink) override;
  using TEngineReader::Read;
  // Prepares the statement (isc_dsql_prepare and its describe), which stays prepared for the run
  // that follows.
  TResultRows Describe(const AnsiString& sql, const std::vector<TBoundValue>& values) override;

 private:
  class TStatement;
  isc_db_handle database_;
  isc_tr_handle transaction_ = 0;
  // The prepared statements, the most recently used first, found by their text as given.
  std::list<std::unique_ptr<TStatement>> statements_;

  // Starts the reader's transaction unless it has begun.
  void Begin();
  // The statement of that text (Windows-1252), prepared on its first use.
  TStatement& Prepared(const std::string& sql);
  void Forget(const TStatement& statement);
};

#pragma once
// A dataset that reads the rows of one SQL statement, run with bound values over a connection:
// through the engine's own client library (EngineReader.h), and on ODBC through Qt's driver.
#include <memory>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/DataSet.h"

class TRowSink;

// A value for one '?' of a statement, bound as the data type given.
struct TBoundValue {
  TFieldType dataType = TFieldType::ftUnknown;
  Variant value;
};

class TSqlDataSet : public TDataSet {
  VCL_DECLARE_CLASS(TSqlDataSet)
 public:
  explicit TSqlDataSet(TComponent* owner) : TDataSet(owner) {}

  TCustomConnection* Connection() const { return connection_; }
  void SetConnection(TCustomConnection* connection) { connection_ = connection; }
  // The statement with a place for each value (ValuePlaceholder), and the values in the order of
  // the places.
  void SetStatement(const AnsiString& sql, std::vector<TBoundValue> values);
  const AnsiString& Statement() const { return sql_; }
  // The most rows Open reads; 0 reads them all.
  int MaxRecords() const { return maxRecords_; }
  void SetMaxRecords(int value) { maxRecords_ = value; }
  // What the busy window says while the statement runs long.
  const AnsiString& BusyCaption() const { return busyCaption_; }
  void SetBusyCaption(const AnsiString& caption) { busyCaption_ = caption; }
  // What the errors of a forward walk's later rows start with, as those of its opening do when a
  // query that names them opened it ("qryRel: ").
  void SetErrorPrefix(const AnsiString& prefix) { errorPrefix_ = prefix; }

 protected:
  TResultRows ReadRows() override;
  // The connection's thread reads the rows and hands them over in chunks as it goes (RowChannel.h).
  std::unique_ptr<TRowFeed> ReadForward() override;
  // The engine prepares the statement and describes its result (TEngineReader::Describe).
  TResultRows ReadColumns() override;

 private:
  TCustomConnection* connection_ = nullptr;
  AnsiString sql_;
  std::vector<TBoundValue> values_;
  int maxRecords_ = 0;
  AnsiString busyCaption_ = AnsiString::FromUtf8("Consultando...");
  AnsiString errorPrefix_;

  // What the connection's thread runs to read the statement's rows into a sink. It keeps copies
  // of what it reads: a cancelled statement that the engine is slow to stop ends on the
  // connection's thread after this dataset has moved on.
  struct TReading {
    TCustomConnection* connection;
    AnsiString sql;
    std::vector<TBoundValue> values;
    int maxRecords;
    void operator()(const std::string& name, TRowSink& sink) const;
  };
  TReading Reading() const;
};

// The longest text, in characters, that a VARCHAR parameter of a UTF-8 Firebird connection carries.
constexpr int kFirebirdVarcharLimit = 8191;
// The longest text that a Firebird parameter carries in the host's code page, one byte a
// character: the engine's longest VARCHAR, less the comma that a selection takes on each side.
constexpr int kFirebirdLongTextLimit = 32763;

// How a statement for the engine writes the place of a value, the place-th of the statement (from
// 1). PostgreSQL numbers its places, $1, $2 ...; the other engines write '?'. A text goes in as a
// text of its own where the engine would otherwise give it the type, or the width, of what it is
// compared with: CAST($n AS VARCHAR) on PostgreSQL, CAST(? AS VARCHAR(8191)) on Firebird; there a
// longer text (a selection of thousands of codes) goes as the bytes of the host's code page,
// CAST(CAST(? AS VARCHAR(32763) CHARACTER SET OCTETS) AS VARCHAR(32763) CHARACTER SET WIN1252),
// and a longer one still throws EDatabaseError naming its length and the limit.
AnsiString ValuePlaceholder(TDbEngine engine, const TBoundValue& bound, int place);

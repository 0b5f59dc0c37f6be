#pragma once
// A dataset that reads the rows of one SQL statement, run with bound values over a connection:
// through the engine's own client library (EngineReader.h), and on ODBC through Qt's driver.
#include <vector>

#include "db/Connection.h"
#include "db/DataSet.h"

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
  void SetBusyCaption(const AnsiString& caption) { busyCaption_ = caption; }

 protected:
  TResultRows ReadRows() override;

 private:
  TCustomConnection* connection_ = nullptr;
  AnsiString sql_;
  std::vector<TBoundValue> values_;
  int maxRecords_ = 0;
  AnsiString busyCaption_ = AnsiString::FromUtf8("Consultando...");
};

// The longest text, in characters, that a VARCHAR parameter of a UTF-8 Firebird connection carries.
constexpr int kFirebirdVarcharLimit = 8191;

// How a statement for the engine writes the place of a value, the place-th of the statement (from
// 1). PostgreSQL numbers its places, $1, $2 ...; the other engines write '?'. A text goes in as a
// text of its own where the engine would otherwise give it the type, or the width, of what it is
// compared with: CAST($n AS VARCHAR) on PostgreSQL, CAST(? AS VARCHAR(8191)) on Firebird, where a
// longer text throws EDatabaseError naming its length and the limit.
AnsiString ValuePlaceholder(TDbEngine engine, const TBoundValue& bound, int place);

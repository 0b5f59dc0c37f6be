#include "db/SqlDataSet.h"

#include <memory>
#include <string>

#include "db/DriverRows.h"
#include "db/EngineReader.h"
#include "rtl/Exceptions.h"
#include "vcl/TypeInfo.h"

const TMetaClass& TSqlDataSet::StaticClass() {
  static const TMetaClass meta("TSqlDataSet", &TDataSet::StaticClass(), nullptr, nullptr);
  return meta;
}

void TSqlDataSet::SetStatement(const AnsiString& sql, std::vector<TBoundValue> values) {
  sql_ = sql;
  values_ = std::move(values);
}

TResultRows TSqlDataSet::ReadRows() {
  if (!connection_ || !connection_->Connected())
    throw EDatabaseError(AnsiString::FromUtf8("Nenhum banco de dados está aberto."));
  // The work keeps copies of what it reads: a cancelled statement that the engine is slow to stop
  // ends on the connection's thread after this dataset has moved on.
  auto rows = std::make_shared<TResultRows>();
  connection_->Run(busyCaption_, [rows, connection = connection_, sql = sql_, values = values_,
                                  maxRecords = maxRecords_](const std::string& name) {
    TEngineReader* reader = connection->Reader();
    *rows = reader ? reader->Read(sql, values, maxRecords)
                   : ReadDriverRows(name, sql, values, maxRecords);
  });
  return std::move(*rows);
}

AnsiString ValuePlaceholder(TDbEngine engine, const TBoundValue& bound, int place) {
  const bool text = bound.dataType == TFieldType::ftString;
  switch (engine) {
    case TDbEngine::PostgreSQL: {
      const std::string number = "$" + std::to_string(place);
      return AnsiString(text ? "CAST(" + number + " AS VARCHAR)" : number);
    }
    case TDbEngine::Firebird: {
      if (!text) return "?";
      // Refused before it runs: the engine would stop it with "string right truncation".
      const int length = bound.value.AsText().Length();
      if (length > kFirebirdVarcharLimit)
        throw EDatabaseError(AnsiString::FromUtf8(
            "A seleção é longa demais para este banco: " + std::to_string(length) +
            " caracteres, o máximo é " + std::to_string(kFirebirdVarcharLimit) + "."));
      return "CAST(? AS VARCHAR(" + std::to_string(kFirebirdVarcharLimit) + "))";
    }
    default:
      return "?";
  }
}

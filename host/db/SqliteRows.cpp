/*
 * Runs one reading statement on an open SQLite connection, or just compiles it to learn its
 * columns. TStatement owns the compiled statement for both entry points and turns SQLite's errors
 * into exceptions. ReadSqliteRows binds the values, adds the columns, then steps row by row,
 * appending each row's values to the sink's store before it reports the row done.
 * DescribeSqliteStatement stops after the columns and judges the untyped ones from the SQL text.
 * Text enters and column names leave through a conversion between Windows-1252 and UTF-8.
 */
#include "db/SqliteRows.h"

#include <sqlite3.h>

#include <cstdio>

#include "db/ColumnText.h"
#include "db/EngineReader.h"
#include "db/RowChannel.h"
#include "db/SqliteResultKinds.h"
#include "rtl/Exceptions.h"
#include "rtl/Win1252.h"

namespace {
// A statement that only reads; finalizes it on every way out.
class TStatement {
 public:
  TStatement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
      Fail();
    }
    if (!sqlite3_stmt_readonly(statement_)) {
      // A constructor that throws gets no destructor call, so the statement is finalized here
      // before the refusal.
      sqlite3_finalize(statement_);
      RefuseWritingStatement();
    }
  }
  ~TStatement() { sqlite3_finalize(statement_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  sqlite3_stmt* Get() const { return statement_; }
  [[noreturn]] void Fail() const {
    throw EDatabaseError(AnsiString::FromUtf8(sqlite3_errmsg(db_)));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// Returns SQLite's result code for the caller to check. The field's type, not the variant's, picks
// the form, and a null is bound as NULL whatever the type.
int Bind(sqlite3_stmt* statement, int place, const TBoundValue& bound) {
  const Variant& v = bound.value;
  if (v.IsNull()) return sqlite3_bind_null(statement, place);
  std::string text;
  switch (bound.dataType) {
    case TFieldType::ftInteger:
      return sqlite3_bind_int64(statement, place, static_cast<sqlite3_int64>(v.AsNumber()));
    case TFieldType::ftFloat:
      return sqlite3_bind_double(statement, place, v.AsNumber());
    case TFieldType::ftBoolean:
      return sqlite3_bind_int(statement, place, v.AsBool() ? 1 : 0);
    case TFieldType::ftDate:
      text = v.AsDateTime().IsoText(false);
      break;
    case TFieldType::ftDateTime:
      text = v.AsDateTime().IsoText(v.AsDateTime().HasTime());
      break;
    case TFieldType::ftString:
    case TFieldType::ftUnknown:
      text = Win1252::ToUtf8(v.AsText().bytes());
      break;
  }
  // text is local to this function, so SQLite has to take its own copy before the return.
  return sqlite3_bind_text(statement, place, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

// The columns' names, and their types as declared: a number or a text.
void AddColumns(sqlite3_stmt* statement, TResultRows& rows) {
  const int width = sqlite3_column_count(statement);
  for (int i = 0; i < width; ++i) {
    rows.columns.push_back(AnsiString(Win1252::FromUtf8(sqlite3_column_name(statement, i))));
    rows.columnTypes.push_back(NumericDeclaredType(sqlite3_column_decltype(statement, i))
                                   ? TFieldType::ftFloat
                                   : TFieldType::ftString);
  }
}

void AddValue(TRowStore& values, sqlite3_stmt* statement, int column, const AnsiString& name) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return values.AddNull();
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      // Integers and floats share one numeric form, as AddColumns has the single number type
      // ftFloat.
      return values.AddNumber(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      // The size is asked for after the pointer, here and for text below, because fetching the
      // value may convert it and change its length.
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
      return values.AddText(std::string_view(bytes, size));
    }
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
      return AddColumnText(values, std::string_view(text, size), name);
    }
  }
}
}  // namespace

TResultRows DescribeSqliteStatement(sqlite3* db, const AnsiString& sql) {
  if (!db) throw EDatabaseError(AnsiString::FromUtf8("Nenhum banco de dados SQLite está aberto."));
  const std::string text = Win1252::ToUtf8(sql.bytes());
  const TStatement statement(db, text);
  sqlite3_stmt* s = statement.Get();
  TResultRows rows;
  AddColumns(s, rows);
  // A column of no declared type takes the kind of its expression as written.
  const std::vector<std::string> expressions = ResultExpressions(text);
  // A "*" is one expression but may stand for many columns. The positions then no longer match, so
  // the declared types stay as they are.
  if (expressions.size() != rows.columns.size()) return rows;
  for (std::size_t i = 0; i < expressions.size(); ++i) {
    if (!sqlite3_column_decltype(s, static_cast<int>(i)) && NumericExpression(expressions[i])) {
      rows.columnTypes[i] = TFieldType::ftFloat;
    }
  }
  return rows;
}

void ReadSqliteRows(sqlite3* db, const AnsiString& sql, const std::vector<TBoundValue>& values,
                    int maxRecords, TRowSink& sink) {
  if (!db) throw EDatabaseError(AnsiString::FromUtf8("Nenhum banco de dados SQLite está aberto."));
  const TStatement statement(db, Win1252::ToUtf8(sql.bytes()));
  sqlite3_stmt* s = statement.Get();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite counts parameters from 1, so values[0] goes to place 1. A value beyond the last
    // parameter is an error and ends the read.
    if (Bind(s, static_cast<int>(i + 1), values[i]) != SQLITE_OK) statement.Fail();
  }
  TResultRows& rows = sink.rows;
  // Added before the first step, so a result without rows still has its columns. The code below
  // indexes them from 0, so the sink's column lists must be empty on entry.
  AddColumns(s, rows);
  const int width = sqlite3_column_count(s);
  int count = 0;
  for (;;) {
    // Tested before the step, so no row is fetched beyond the limit; a maxRecords of 0 sets no
    // limit.
    if (maxRecords != 0 && count == maxRecords) break;
    const int step = sqlite3_step(s);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) statement.Fail();
    if (count == 0) {
      // A column of no declared type, such as a count, takes the kind of its first value.
      for (int i = 0; i < width; ++i) {
        // Looked at before AddValue fetches the value, since a fetch may convert it and leave its
        // type undefined. A NULL in the first row leaves the column as text, even if numbers
        // follow.
        const int type = sqlite3_column_type(s, i);
        if (!sqlite3_column_decltype(s, i) && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
          rows.columnTypes[static_cast<std::size_t>(i)] = TFieldType::ftFloat;
        }
      }
    }
    for (int i = 0; i < width; ++i) {
      AddValue(rows.values, s, i, rows.columns[static_cast<std::size_t>(i)]);
    }
    sink.RowDone();
    ++count;
  }
}

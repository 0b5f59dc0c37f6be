/*
 * Runs reading statements on an open Firebird connection and turns the engine's row buffers into
 * the host's values. The reader starts one read-only transaction when first needed and keeps it,
 * with a list of prepared statements ordered by last use. Read finds or prepares the statement,
 * binds the values, executes, and passes each fetched row to the sink; Describe stops after
 * preparing. The description areas hold raw pointers into buffers that the statement owns, so
 * those buffers must not move while the client uses them. A statement whose run throws is dropped
 * from the list.
 */
#include "db/FirebirdRows.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "db/ColumnText.h"
#include "db/EngineClients.h"
#include "db/RowChannel.h"
#include "rtl/Ascii.h"
#include "rtl/Exceptions.h"
#include "rtl/Win1252.h"

namespace {
// Statements kept prepared at most; past that the least recently used one is dropped.
constexpr std::size_t kMostStatements = 64;
// Days from the engine's day 0, 17/11/1858, to 30/12/1899.
constexpr int kDaysTo1899 = 15018;
// The engine counts the time of day in tenths of a millisecond.
constexpr ISC_TIME kTicksPerMsec = 10;
// The engine's number of the character set OCTETS, bytes as they are, in the low byte of a text's
// subtype.
constexpr int kOctetsCharacterSet = 1;

// A value of type T as the client library stored it in a column's buffer, which need not be
// aligned for T.
template <class T>
T Stored(const char* data) {
  T value{};
  std::memcpy(&value, data, sizeof value);
  return value;
}

[[noreturn]] void Fail(const ISC_STATUS* status) {
  std::string message;
  char line[512];
  const ISC_STATUS* cursor = status;
  // A status vector can carry several messages; each pass takes one and moves the cursor, and they
  // are joined with a dash. The vector must still be the one the failed call filled.
  while (fb_interpret(line, sizeof line, &cursor)) {
    if (!message.empty()) message += " - ";
    message += line;
  }
  if (message.empty()) message = "erro desconhecido do Firebird";
  throw EDatabaseError(AnsiString::FromUtf8(message));
}

struct TFree {
  // The area comes from calloc, so it must go back through free and not delete.
  void operator()(XSQLDA* area) const { std::free(area); }
};
using TArea = std::unique_ptr<XSQLDA, TFree>;

TArea NewArea(int count) {
  // The structure ends in an array of variables, so its size depends on the count; one variable is
  // the least it can have. The zeroed memory leaves its pointers null until they are set.
  const std::size_t size = XSQLDA_LENGTH(count < 1 ? 1 : count);
  TArea area(static_cast<XSQLDA*>(std::calloc(1, size)));
  if (!area) throw std::bad_alloc();
  area->version = SQLDA_VERSION1;
  // sqln is the room in the area; the client writes the number it really needs into sqld, and
  // comparing the two shows whether to enlarge.
  area->sqln = static_cast<ISC_SHORT>(count < 1 ? 1 : count);
  return area;
}

int TypeOf(const XSQLVAR& var) {
  // The lowest bit only says that the value may be NULL: 497 and 496 are both SQL_LONG.
  return var.sqltype & ~1;
}

TDateTime FromEngineDate(ISC_DATE date, ISC_TIME time) {
  // The division drops what is finer than a millisecond. Engine day 15019 with 432000000 ticks
  // gives day 1 and 43200000 ms, so 1.5.
  return TDateTime(kDaysTo1899 * -1.0 + date + static_cast<int>(time / kTicksPerMsec) / 86400000.0);
}

ISC_DATE ToEngineDate(TDateTime when) {
  // floor and not a cast, which would round toward zero: -0.25 belongs to day -1, as
  // FromEngineDate builds it. A value of 1.5 gives 15019.
  return static_cast<ISC_DATE>(std::floor(when.Value())) + kDaysTo1899;
}

ISC_TIME ToEngineTime(TDateTime when) {
  int hour = 0, minute = 0, second = 0;
  when.DecodeTime(hour, minute, second);
  // Whole seconds only: 12:34:56 is 45296 seconds, so 452960000 ticks.
  return static_cast<ISC_TIME>(((hour * 60 + minute) * 60 + second) * 1000) * kTicksPerMsec;
}

AnsiString TimeText(ISC_TIME time) {
  return TimeOfDayText(static_cast<int>(time / kTicksPerMsec));
}

double Scaled(ISC_INT64 value, int scale) {
  // An exact decimal arrives as an integer with a negative power of ten: 12345 with scale -2 is
  // 123.45.
  return scale < 0 ? static_cast<double>(value) * std::pow(10.0, scale)
                   : static_cast<double>(value);
}

// The kinds of statement that read: a select, and a procedure or block that the read-only
// transaction keeps from writing. Every other kind (a change of rows, a definition, a
// transaction's start or end, a generator set) is refused before it runs.
bool Reads(int kind) {
  return kind == isc_info_sql_stmt_select || kind == isc_info_sql_stmt_select_for_upd ||
         kind == isc_info_sql_stmt_exec_procedure;
}

bool WritesByItsFirstWord(const std::string& sql) {
  // Opening brackets are skipped along with blanks, and the word ends at the first character that
  // is no letter. A text with nothing else in it gives false.
  const std::size_t begin = sql.find_first_not_of(" \t\r\n(");
  if (begin == std::string::npos) return false;
  std::string word;
  for (std::size_t i = begin; i < sql.size() && Ascii::IsLetter(sql[i]); ++i) {
    word += Ascii::ToUpper(sql[i]);
  }
  return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "MERGE";
}

// These are the types that ReadRow adds as numbers; the two lists must stay in step, or a column's
// declared type would not match its values.
bool IsNumber(int type) {
  switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return true;
    default:
      return false;
  }
}
}  // namespace

// One prepared statement: its handle, the description of its places and of its columns, and the
// buffers that each fetched row lands in.
class TFirebirdReader::TStatement {
 public:
  TStatement(isc_db_handle* database, isc_tr_handle* transaction, std::string sql)
      : sql_(std::move(sql)) {
    ISC_STATUS_ARRAY status;
    if (isc_dsql_allocate_statement(status, database, &handle_)) Fail(status);
    try {
      Prepare(transaction);
    } catch (...) {
      // The destructor does not run when the constructor throws, so the handle just allocated is
      // dropped here. The error's text is already in the exception, so the status can be used
      // again.
      isc_dsql_free_statement(status, &handle_, DSQL_drop);
      throw;
    }
  }
  ~TStatement() {
    ISC_STATUS_ARRAY status;
    if (handle_) isc_dsql_free_statement(status, &handle_, DSQL_drop);
  }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  const std::string& Sql() const { return sql_; }

  // The columns that Run gives, as the statement was described when it was prepared. The engine
  // says that a write with RETURNING is of the kind of a procedure's call: one is refused by its
  // first word, as the read-only transaction refuses it when it runs.
  TResultRows Columns() const {
    if (kind_ == isc_info_sql_stmt_exec_procedure && WritesByItsFirstWord(sql_)) {
      RefuseWritingStatement();
    }
    TResultRows rows;
    if (kind_ == isc_info_sql_stmt_select || kind_ == isc_info_sql_stmt_select_for_upd ||
        kind_ == isc_info_sql_stmt_exec_procedure) {
      AddColumns(rows);
    }
    return rows;
  }

  // Executes the prepared statement in one of two ways: a procedure gives at most one row in the
  // execute call itself, a select opens a cursor that is fetched until its end or the limit.
  // Either way the row lands in this statement's buffers and ReadRow copies it out before the next
  // one overwrites them.
  void Run(isc_db_handle* database, isc_tr_handle* transaction,
           const std::vector<TBoundValue>& values, int maxRecords, TRowSink& sink) {
    Bind(values);
    ISC_STATUS_ARRAY status;
    TResultRows& rows = sink.rows;
    if (kind_ == isc_info_sql_stmt_exec_procedure) {
      if (isc_dsql_execute2(status, transaction, &handle_, SQLDA_VERSION1, input_.get(),
                            output_->sqld > 0 ? output_.get() : nullptr)) {
        Fail(status);
      }
      if (output_->sqld > 0) {
        // The columns must be added before the first row, since ReadRow takes each column's name
        // from them.
        AddColumns(rows);
        ReadRow(database, transaction, rows);
        sink.RowDone();
      }
      return;
    }
    if (isc_dsql_execute(status, transaction, &handle_, SQLDA_VERSION1, input_.get())) Fail(status);
    if (kind_ != isc_info_sql_stmt_select && kind_ != isc_info_sql_stmt_select_for_upd) return;
    AddColumns(rows);
    try {
      int count = 0;
      // The limit is tested before the fetch, so with maxRecords 10 no eleventh row is asked for;
      // 0 sets no limit.
      while (maxRecords == 0 || count < maxRecords) {
        const ISC_STATUS fetched = isc_dsql_fetch(status, &handle_, SQLDA_VERSION1, output_.get());
        // 100 is the engine's mark for no more rows, not an error.
        if (fetched == 100) break;
        if (fetched) Fail(status);
        ReadRow(database, transaction, rows);
        sink.RowDone();
        ++count;
      }
    } catch (...) {
      // The sink may throw as well as the client, and the cursor must not stay open in either
      // case.
      CloseCursor();
      throw;
    }
    CloseCursor();
  }

 private:
  std::string sql_;  // as the reader was given it, in Windows-1252
  isc_stmt_handle handle_ = 0;
  TArea output_;
  TArea input_;
  // Each place's type and subtype (for a text, its character set) as described.
  std::vector<int> placeTypes_;
  std::vector<ISC_SHORT> placeSubtypes_;
  int kind_ = 0;  // isc_info_sql_stmt_*
  // The columns' data pointers in output_ point into this buffer, and their indicators into
  // nulls_; resizing either after LayOutColumns would leave them dangling.
  std::vector<char> rowBuffer_;
  std::vector<short> nulls_;
  // Kept as members because the places hold pointers into them until the execute call has read
  // them.
  std::vector<std::string> texts_;             // the bound texts of the current run
  // Sixteen bytes are room enough for the largest scalar bound, which takes eight.
  std::vector<std::array<char, 16>> scalars_;  // the bound numbers and dates
  // Shared by all the NULL places, as its value is the same for each: a negative indicator means
  // NULL.
  short nullIndicator_ = -1;

  // Prepares the text and describes its places and columns.
  void Prepare(isc_tr_handle* transaction) {
    ISC_STATUS_ARRAY status;
    // Room for one column is a first guess. A select of five reports sqld 5 against sqln 1, and is
    // described again into an area of five.
    output_ = NewArea(1);
    const std::string utf8 = Win1252::ToUtf8(sql_);
    if (isc_dsql_prepare(status, transaction, &handle_, 0, utf8.c_str(), SQL_DIALECT_V6,
                         output_.get())) {
      Fail(status);
    }
    if (output_->sqld > output_->sqln) {
      output_ = NewArea(output_->sqld);
      if (isc_dsql_describe(status, &handle_, SQLDA_VERSION1, output_.get())) Fail(status);
    }
    input_ = NewArea(1);
    if (isc_dsql_describe_bind(status, &handle_, SQLDA_VERSION1, input_.get())) Fail(status);
    if (input_->sqld > input_->sqln) {
      input_ = NewArea(input_->sqld);
      if (isc_dsql_describe_bind(status, &handle_, SQLDA_VERSION1, input_.get())) Fail(status);
    }
    for (int i = 0; i < input_->sqld; ++i) {
      // Bind overwrites the types in input_ with those of the values it sends, so the described
      // ones are copied for later runs.
      placeTypes_.push_back(TypeOf(input_->sqlvar[i]));
      placeSubtypes_.push_back(input_->sqlvar[i].sqlsubtype);
    }
    kind_ = StatementKind();
    // Refused while still preparing, so a statement of another kind is never executed; the
    // constructor then drops its handle.
    if (!Reads(kind_)) RefuseWritingStatement();
    LayOutColumns();
  }

  int StatementKind() {
    ISC_STATUS_ARRAY status;
    const char item = isc_info_sql_stmt_type;
    char answer[16] = {};
    if (isc_dsql_sql_info(status, &handle_, 1, &item, sizeof answer, answer)) Fail(status);
    // The answer is the item's code, a length in two bytes, then the number in that many: a length
    // of 4 means the number lies in bytes 3 to 6. An answer that starts otherwise gives 0, a kind
    // that Reads refuses.
    if (answer[0] != isc_info_sql_stmt_type) return 0;
    const short length = static_cast<short>(isc_vax_integer(answer + 1, 2));
    return static_cast<int>(isc_vax_integer(answer + 3, length));
  }

  // Gives each column its place in one row buffer, aligned for its type.
  void LayOutColumns() {
    std::size_t size = 0;
    std::vector<std::size_t> offsets;
    for (int i = 0; i < output_->sqld; ++i) {
      XSQLVAR& var = output_->sqlvar[i];
      // ReadRow has no way to read an array, so the statement fails here by the column's name
      // before it runs.
      if (TypeOf(var) == SQL_ARRAY) {
        throw EDatabaseError(AnsiString::FromUtf8("A coluna ") +
                             AnsiString(std::string(var.aliasname, var.aliasname_length)) +
                             AnsiString::FromUtf8(" é uma matriz, que não pode ser lida."));
      }
      // Rounds up to a multiple of 8. A 4-byte integer takes offset 0, a VARCHAR of 10 bytes then
      // starts at 8 and ends at 20 with its two length bytes, and the next column starts at 24.
      size = (size + 7) & ~std::size_t{7};
      offsets.push_back(size);
      size += static_cast<std::size_t>(var.sqllen) + (TypeOf(var) == SQL_VARYING ? 2 : 0);
    }
    // The eight spare bytes keep the buffer from being empty when there are no columns.
    rowBuffer_.assign(size + 8, 0);
    nulls_.assign(static_cast<std::size_t>(output_->sqld), 0);
    // A second pass, because the buffer's address is known only once its full size has been
    // allocated.
    for (int i = 0; i < output_->sqld; ++i) {
      XSQLVAR& var = output_->sqlvar[i];
      var.sqldata = rowBuffer_.data() + offsets[static_cast<std::size_t>(i)];
      var.sqlind = &nulls_[static_cast<std::size_t>(i)];
      var.sqltype |= 1;  // every column may come back NULL: it always has an indicator
    }
  }

  void AddColumns(TResultRows& rows) const {
    rows.columns.reserve(static_cast<std::size_t>(output_->sqld));
    rows.columnTypes.reserve(static_cast<std::size_t>(output_->sqld));
    for (int i = 0; i < output_->sqld; ++i) {
      const XSQLVAR& var = output_->sqlvar[i];
      rows.columns.push_back(
          AnsiString(Win1252::FromUtf8(std::string_view(var.aliasname, var.aliasname_length))));
      // Only two kinds are told apart: dates and booleans are declared as strings too, although
      // ReadRow adds them as their own kinds of value.
      rows.columnTypes.push_back(IsNumber(TypeOf(var)) ? TFieldType::ftFloat
                                                       : TFieldType::ftString);
    }
  }

  void ReadRow(isc_db_handle* database, isc_tr_handle* transaction, TResultRows& rows) const {
    TRowStore& values = rows.values;
    for (int i = 0; i < output_->sqld; ++i) {
      const XSQLVAR& var = output_->sqlvar[i];
      // For a NULL the buffer may still hold an earlier row's bytes, so the indicator is read
      // before the data.
      if (*var.sqlind < 0) {
        values.AddNull();
        continue;
      }
      const char* data = var.sqldata;
      const AnsiString& column = rows.columns[static_cast<std::size_t>(i)];
      switch (TypeOf(var)) {
        case SQL_VARYING: {
          // A VARCHAR carries its real length in two bytes ahead of the text; sqllen is only its
          // maximum.
          const auto length = static_cast<std::size_t>(Stored<short>(data));
          AddColumnText(values, std::string_view(data + 2, length), column);
          break;
        }
        case SQL_TEXT:
          // A CHAR has no length of its own: all sqllen bytes are passed on, the padding included.
          AddFixedColumnText(values, std::string_view(data, static_cast<std::size_t>(var.sqllen)),
                             column);
          break;
        case SQL_SHORT:
          values.AddNumber(Scaled(Stored<ISC_SHORT>(data), var.sqlscale));
          break;
        case SQL_LONG:
          values.AddNumber(Scaled(Stored<ISC_LONG>(data), var.sqlscale));
          break;
        case SQL_INT64:
          values.AddNumber(Scaled(Stored<ISC_INT64>(data), var.sqlscale));
          break;
        case SQL_FLOAT:
          values.AddNumber(static_cast<double>(Stored<float>(data)));
          break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
          values.AddNumber(Stored<double>(data));
          break;
        case SQL_TIMESTAMP: {
          const auto value = Stored<ISC_TIMESTAMP>(data);
          values.AddDateTime(FromEngineDate(value.timestamp_date, value.timestamp_time));
          break;
        }
        case SQL_TYPE_DATE:
          values.AddDateTime(FromEngineDate(Stored<ISC_DATE>(data), 0));
          break;
        case SQL_TYPE_TIME:
          values.AddText(TimeText(Stored<ISC_TIME>(data)).bytes());
          break;
        case SQL_BOOLEAN:
          values.AddBool(*data != 0);
          break;
        case SQL_BLOB:
          // The row holds only the blob's eight-byte identifier; its content takes further calls,
          // in the transaction that fetched the row.
          values.AddText(ReadBlob(database, transaction, Stored<ISC_QUAD>(data)).bytes());
          break;
        default:
          // A type with no case of its own still adds a value, so that the columns after it keep
          // their places.
          values.AddNull();
          break;
      }
    }
  }

  static AnsiString ReadBlob(isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD id) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    if (isc_open_blob2(status, database, transaction, &blob, &id, 0, nullptr)) Fail(status);
    std::string bytes;
    char chunk[16384];
    for (;;) {
      unsigned short got = 0;
      const ISC_STATUS read = isc_get_segment(status, &blob, &got, sizeof chunk, chunk);
      // isc_segment means that the buffer is full and the segment goes on, so the bytes count as
      // usual. A segment of 20000 bytes comes as 16384 and then 3616.
      if (read && status[1] != isc_segment) {
        if (status[1] == isc_segstr_eof) break;
        // Closing writes a status of its own; a separate vector keeps the first error for Fail.
        ISC_STATUS_ARRAY ignored;
        isc_close_blob(ignored, &blob);
        Fail(status);
      }
      bytes.append(chunk, got);
    }
    isc_close_blob(status, &blob);
    return AnsiString(std::move(bytes));
  }

  // Writes the values into the places: a NULL as a NULL, a date-time as the engine's date where
  // the place is one, a number as a number, everything else as text.
  void Bind(const std::vector<TBoundValue>& values) {
    // The client reads as many places as the description says, so a shorter list of values would
    // leave some without data.
    if (values.size() != placeTypes_.size()) {
      throw EDatabaseError(AnsiString::FromUtf8(
          "O comando tem " + std::to_string(placeTypes_.size()) + " parâmetros e recebeu " +
          std::to_string(values.size()) + " valores."));
    }
    // Both vectors get their full size before a pointer into them is taken; growing them inside
    // the loop could move what earlier places point to. It also clears the values of the previous
    // run.
    texts_.assign(values.size(), std::string());
    scalars_.assign(values.size(), {});
    for (std::size_t i = 0; i < values.size(); ++i) {
      XSQLVAR& place = input_->sqlvar[i];
      const TBoundValue& bound = values[i];
      const Variant& v = bound.value;
      char* scalar = scalars_[i].data();
      // An earlier run may have left a subtype here, and the values are sent unscaled.
      place.sqlscale = 0;
      place.sqlsubtype = 0;
      if (v.IsNull()) {
        // The low bit allows a NULL and the indicator makes it one; the type and the zero length
        // carry no value.
        place.sqltype = SQL_VARYING | 1;
        place.sqllen = 0;
        place.sqldata = scalar;
        place.sqlind = &nullIndicator_;
        continue;
      }
      place.sqlind = nullptr;
      const int described = placeTypes_[i];
      const bool dateValue =
          bound.dataType == TFieldType::ftDate || bound.dataType == TFieldType::ftDateTime;
      if (dateValue && described == SQL_TYPE_DATE) {
        const ISC_DATE date = ToEngineDate(v.AsDateTime());
        Put(place, SQL_TYPE_DATE, scalar, &date, sizeof date);
      } else if (dateValue && described == SQL_TIMESTAMP) {
        const ISC_TIMESTAMP stamp{ToEngineDate(v.AsDateTime()), ToEngineTime(v.AsDateTime())};
        Put(place, SQL_TIMESTAMP, scalar, &stamp, sizeof stamp);
      } else if (dateValue && described == SQL_TYPE_TIME) {
        const ISC_TIME time = ToEngineTime(v.AsDateTime());
        Put(place, SQL_TYPE_TIME, scalar, &time, sizeof time);
      } else if (bound.dataType == TFieldType::ftInteger) {
        // The cast drops a fraction: 2.7 is sent as 2. The place may be of another type, as the
        // engine converts what it receives.
        const ISC_INT64 number = static_cast<ISC_INT64>(v.AsNumber());
        Put(place, SQL_INT64, scalar, &number, sizeof number);
      } else if (bound.dataType == TFieldType::ftFloat) {
        const double number = v.AsNumber();
        Put(place, SQL_DOUBLE, scalar, &number, sizeof number);
      } else if (bound.dataType == TFieldType::ftBoolean && described == SQL_BOOLEAN) {
        const FB_BOOLEAN flag = v.AsBool() ? FB_TRUE : FB_FALSE;
        Put(place, SQL_BOOLEAN, scalar, &flag, sizeof flag);
      } else {
        // What has no binary form above goes as text, such as a date for a text place or a boolean
        // for a place that is not one, and the engine converts it to the place's type.
        std::string& text = texts_[i];
        const bool textPlace = described == SQL_TEXT || described == SQL_VARYING;
        if (dateValue) {
          text = v.AsDateTime().IsoText(bound.dataType == TFieldType::ftDateTime);
        } else if (bound.dataType == TFieldType::ftBoolean) {
          text = v.AsBool() ? "true" : "false";
        } else if (textPlace && (placeSubtypes_[i] & 0xFF) == kOctetsCharacterSet) {
          // A place of bytes takes the text as the host holds it, in its code page, which the
          // statement names (ValuePlaceholder).
          text = v.AsText().bytes();
        } else {
          text = Win1252::ToUtf8(v.AsText().bytes());
        }
        // Tested before the length is narrowed to sqllen, a signed 16-bit number. The message
        // counts the parameters from 1.
        if (text.size() > 32765) {
          throw EDatabaseError(AnsiString::FromUtf8(
              "O valor do parâmetro " + std::to_string(i + 1) + " tem " +
              std::to_string(text.size()) + " bytes; o Firebird aceita até 32765."));
        }
        place.sqltype = SQL_TEXT;
        // Keeps the described character set, so that the engine takes the bytes as being in it.
        if (textPlace) place.sqlsubtype = placeSubtypes_[i];
        place.sqllen = static_cast<ISC_SHORT>(text.size());
        place.sqldata = text.data();
      }
    }
  }

  static void Put(XSQLVAR& place, int type, char* scalar, const void* value, std::size_t size) {
    // The value is copied because the caller's variable ends before the statement executes; scalar
    // belongs to the statement.
    std::memcpy(scalar, value, size);
    place.sqltype = static_cast<ISC_SHORT>(type);
    place.sqllen = static_cast<ISC_SHORT>(size);
    place.sqldata = scalar;
  }

  void CloseCursor() {
    ISC_STATUS_ARRAY status;
    // Ends the cursor alone, so the statement can be executed again without preparing it. The
    // result is not looked at, which leaves an exception on its way undisturbed.
    isc_dsql_free_statement(status, &handle_, DSQL_close);
  }
};

TFirebirdReader::TFirebirdReader(isc_db_handle database) : database_(database) {}

TFirebirdReader::~TFirebirdReader() {
  // The statements go before the transaction they were prepared in ends, and while the connection
  // is still open.
  statements_.clear();
  if (transaction_) {
    ISC_STATUS_ARRAY status;
    // A failed commit leaves the transaction open, so a rollback ends it.
    if (isc_commit_transaction(status, &transaction_))
      isc_rollback_transaction(status, &transaction_);
  }
}

TFirebirdReader::TStatement& TFirebirdReader::Prepared(const std::string& sql) {
  for (auto it = statements_.begin(); it != statements_.end(); ++it) {
    if ((*it)->Sql() == sql) {
      // Moves the node to the front without copying it, so the list stays ordered by last use and
      // references to statements stay valid. The match is on the exact text: one more blank makes
      // another statement.
      statements_.splice(statements_.begin(), statements_, it);
      return *statements_.front();
    }
  }
  // The statement is built before the list changes, so one that fails to prepare leaves no entry.
  statements_.push_front(std::make_unique<TStatement>(&database_, &transaction_, sql));
  // The 65th statement pushes out the one at the back; the new one at the front is never the one
  // dropped.
  if (statements_.size() > kMostStatements) statements_.pop_back();
  return *statements_.front();
}

void TFirebirdReader::Forget(const TStatement& statement) {
  // Compares addresses and destroys the match, so the caller's reference is dead afterwards.
  statements_.remove_if(
      [&](const std::unique_ptr<TStatement>& s) { return s.get() == &statement; });
}

void TFirebirdReader::Read(const AnsiString& sql, const std::vector<TBoundValue>& values,
                           int maxRecords, TRowSink& sink) {
  // Preparing needs a transaction, so this comes before Prepared.
  Begin();
  TStatement& statement = Prepared(sql.bytes());
  try {
    statement.Run(&database_, &transaction_, values, maxRecords, sink);
  } catch (...) {
    // Whatever failed, binding, the engine or the sink, the next run of the same text prepares it
    // afresh.
    Forget(statement);
    throw;
  }
}

TResultRows TFirebirdReader::Describe(const AnsiString& sql, const std::vector<TBoundValue>&) {
  Begin();
  // The prepared statement stays in the list, so a Read of the same text that follows need not
  // prepare it again.
  return Prepared(sql.bytes()).Columns();
}

void TFirebirdReader::Begin() {
  // Started once and kept for the reader's life; at the read-committed level it still sees what
  // others commit later.
  if (!transaction_) {
    // Reads only, sees each committed change, never waits for a writer.
    static const char kReadCommitted[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                          isc_tpb_rec_version, isc_tpb_nowait};
    ISC_STATUS_ARRAY status;
    if (StartFirebirdTransaction(status, &transaction_, &database_,
                                 static_cast<unsigned short>(sizeof kReadCommitted),
                                 kReadCommitted)) {
      // Back to zero, so that the next call tries to start one again.
      transaction_ = 0;
      Fail(status);
    }
  }
}

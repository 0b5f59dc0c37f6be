#include "db/PostgreSqlRows.h"

#include <libpq-fe.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "db/ColumnText.h"
#include "db/EngineReader.h"
#include "db/RowChannel.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"
#include "rtl/Win1252.h"

namespace {
// The type numbers of the server's catalogue that the values are read by.
enum : Oid {
  kBool = 16,
  kBytea = 17,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kRegProc = 24,
  kXid = 28,
  kCid = 29,
  kFloat4 = 700,
  kFloat8 = 701,
  kAbsTime = 702,
  kBpchar = 1042,
  kRelTime = 703,
  kDate = 1082,
  kTime = 1083,
  kTimestamp = 1114,
  kTimestampTz = 1184,
  kTimeTz = 1266,
  kNumeric = 1700,
  kVoid = 2278,
};

// How a column's text becomes a value.
enum class TKind { Text, FixedText, Bool, Integer, Real, Date, Time, DateTime, Bytes };

TKind KindOf(Oid type) {
  switch (type) {
    case kBool:
      return TKind::Bool;
    case kInt8:
    case kInt2:
    case kInt4:
    case kRegProc:
    case kXid:
    case kCid:
    case kVoid:
      return TKind::Integer;
    case kNumeric:
    case kFloat4:
    case kFloat8:
      return TKind::Real;
    case kAbsTime:
    case kRelTime:
    case kDate:
      return TKind::Date;
    case kTime:
    case kTimeTz:
      return TKind::Time;
    case kTimestamp:
    case kTimestampTz:
      return TKind::DateTime;
    case kBytea:
      return TKind::Bytes;
    case kBpchar:
      return TKind::FixedText;
    default:
      return TKind::Text;
  }
}

struct TResultFree {
  void operator()(PGresult* result) const { PQclear(result); }
};
using TResult = std::unique_ptr<PGresult, TResultFree>;

// The error of a result, or of the connection when there is no result; a statement that the
// server ran but that gives neither rows nor an error (such as a COPY) says so.
[[noreturn]] void Fail(PGconn* connection, const PGresult* result) {
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (message.empty()) {
    message = std::string("O comando não devolve linhas: ") +
              PQresStatus(result ? PQresultStatus(result) : PGRES_FATAL_ERROR);
  }
  throw EDatabaseError(AnsiString::FromUtf8(message));
}

// Minutes east of UTC of the local time at that moment.
int LocalOffsetMinutes(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const std::time_t moment = std::mktime(&local);
  std::tm again{};
  if (moment == static_cast<std::time_t>(-1) || !localtime_r(&moment, &again)) return 0;
  return static_cast<int>(again.tm_gmtoff / 60);
}

std::string DateTimeText(TDateTime when, bool withTime) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  when.DecodeDate(year, month, day);
  char text[48];
  if (!withTime) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
  }
  when.DecodeTime(hour, minute, second);
  const int offset = LocalOffsetMinutes(year, month, day, hour, minute, second);
  const int size = std::abs(offset);
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.000%c%02d:%02d", year, month, day,
                hour, minute, second, offset < 0 ? '-' : '+', size / 60, size % 60);
  return text;
}

// The text of a value as the server reads it; false for NULL.
bool ValueText(const TBoundValue& bound, std::string& text) {
  const Variant& v = bound.value;
  if (v.IsNull()) return false;
  switch (bound.dataType) {
    case TFieldType::ftInteger:
      text = std::to_string(static_cast<long long>(v.AsNumber()));
      break;
    case TFieldType::ftFloat: {
      const double number = v.AsNumber();
      if (std::isnan(number)) {
        text = "NaN";
      } else if (std::isinf(number)) {
        text = number < 0 ? "-Infinity" : "Infinity";
      } else {
        text = DecimalText(number);
      }
      break;
    }
    case TFieldType::ftBoolean:
      text = v.AsBool() ? "true" : "false";
      break;
    case TFieldType::ftDate:
      text = DateTimeText(v.AsDateTime(), false);
      break;
    case TFieldType::ftDateTime:
      text = DateTimeText(v.AsDateTime(), true);
      break;
    case TFieldType::ftString:
    case TFieldType::ftUnknown:
      text = Win1252::ToUtf8(v.AsText().bytes());
      break;
  }
  return true;
}

int Digits(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "hh:mm:ss[.fff...]": the milliseconds since midnight, the fraction rounded; -1 when the text
// is no time.
int MsecsOf(const char* text, std::size_t size) {
  if (size < 8 || text[2] != ':' || text[5] != ':') return -1;
  const int hour = Digits(text, 2), minute = Digits(text + 3, 2), second = Digits(text + 6, 2);
  if (hour < 0 || minute < 0 || second < 0) return -1;
  int msecs = ((hour * 60 + minute) * 60 + second) * 1000;
  if (size > 9 && text[8] == '.') {
    double fraction = 0, scale = 0.1;
    for (std::size_t i = 9; i < size && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) {
      fraction += (text[i] - '0') * scale;
    }
    msecs += std::min(static_cast<int>(std::lround(fraction * 1000)), 999);
  }
  return msecs;
}

// The offset in minutes after a time "hh:mm:ss[.f]": +hh, +hh:mm or -hh[:mm]; 0 for none.
bool OffsetOf(const char* time, std::size_t size, int& minutes) {
  const char* sign = nullptr;
  for (std::size_t i = 8; i < size; ++i) {
    if (time[i] == '+' || time[i] == '-') {
      sign = time + i;
      break;
    }
  }
  if (!sign) return false;
  const std::size_t rest = size - static_cast<std::size_t>(sign - time) - 1;
  const int hours = rest >= 2 ? Digits(sign + 1, 2) : -1;
  const int mins = rest >= 5 && sign[3] == ':' ? Digits(sign + 4, 2) : 0;
  if (hours < 0 || mins < 0) return false;
  minutes = (hours * 60 + mins) * (*sign == '-' ? -1 : 1);
  return true;
}

// "yyyy-mm-dd": false when the text is no date.
bool DateOf(const char* text, std::size_t size, int& year, int& month, int& day) {
  if (size < 10 || text[4] != '-' || text[7] != '-') return false;
  year = Digits(text, 4);
  month = Digits(text + 5, 2);
  day = Digits(text + 8, 2);
  TDateTime ignored;
  return year >= 0 && month >= 0 && day >= 0 && TDateTime::TryEncodeDate(year, month, day, ignored);
}

// A date-time with an offset, as the local time of the same moment.
TDateTime LocalDateTime(int year, int month, int day, int msecs, int offsetMinutes) {
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_sec = msecs / 1000 - offsetMinutes * 60;
  const std::time_t moment = timegm(&utc);
  std::tm local{};
  if (!localtime_r(&moment, &local)) return DateTimeOf(year, month, day, msecs);
  return DateTimeOf(
      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + msecs % 1000);
}

Variant DateTimeValue(const char* text, std::size_t size) {
  int year = 0, month = 0, day = 0;
  if (!DateOf(text, size, year, month, day) || size < 19) return Variant();
  const int msecs = MsecsOf(text + 11, size - 11);
  if (msecs < 0) return Variant();
  int offset = 0;
  if (OffsetOf(text + 11, size - 11, offset)) {
    return Variant(LocalDateTime(year, month, day, msecs, offset));
  }
  return Variant(DateTimeOf(year, month, day, msecs));
}

Variant RealValue(const char* text) {
  if (const std::optional<double> number = ParseDecimal(text)) return Variant(*number);
  // As the server writes them, in these letter cases.
  if (std::strcmp(text, "NaN") == 0) return Variant(std::nan(""));
  if (std::strcmp(text, "Infinity") == 0) return Variant(HUGE_VAL);
  if (std::strcmp(text, "-Infinity") == 0) return Variant(-HUGE_VAL);
  return Variant();
}

Variant DateValue(const char* text, std::size_t size) {
  int year = 0, month = 0, day = 0;
  if (!DateOf(text, size, year, month, day)) return Variant();
  return Variant(DateTimeOf(year, month, day, 0));
}

void AddBytes(TRowStore& values, const char* text) {
  std::size_t length = 0;
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
  if (!bytes) throw std::bad_alloc();
  values.AddText(std::string_view(reinterpret_cast<const char*>(bytes), length));
  PQfreemem(bytes);
}

void AddValue(TRowStore& values, TKind kind, const char* text, std::size_t size,
              const AnsiString& column) {
  switch (kind) {
    case TKind::Bool:
      return values.AddBool(text[0] == 't');
    case TKind::Integer:
      return values.AddNumber(
          static_cast<double>(ParseInteger(text, std::numeric_limits<long long>::min(),
                                           std::numeric_limits<long long>::max())
                                  .value_or(0)));
    case TKind::Real:
      return values.Add(RealValue(text));
    case TKind::Date:
      return values.Add(DateValue(text, size));
    case TKind::Time: {
      const int msecs = MsecsOf(text, size);
      return values.AddText(msecs < 0 ? std::string() : TimeOfDayText(msecs).bytes());
    }
    case TKind::DateTime:
      return values.Add(DateTimeValue(text, size));
    case TKind::Bytes:
      return AddBytes(values, text);
    case TKind::FixedText:
      return AddFixedColumnText(values, std::string_view(text, size), column);
    case TKind::Text:
      break;
  }
  AddColumnText(values, std::string_view(text, size), column);
}
}  // namespace

namespace {
// The columns of a result, and how each one's text becomes a value.
std::vector<TKind> AddColumns(const PGresult* result, TResultRows& rows) {
  const int width = PQnfields(result);
  std::vector<TKind> kinds;
  for (int i = 0; i < width; ++i) {
    rows.columns.push_back(AnsiString(Win1252::FromUtf8(PQfname(result, i))));
    kinds.push_back(KindOf(PQftype(result, i)));
    const bool numeric = kinds.back() == TKind::Integer || kinds.back() == TKind::Real;
    rows.columnTypes.push_back(numeric ? TFieldType::ftFloat : TFieldType::ftString);
  }
  return kinds;
}

void AddRow(const PGresult* result, int row, const std::vector<TKind>& kinds, TResultRows& rows) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const int column = static_cast<int>(i);
    if (PQgetisnull(result, row, column)) {
      rows.values.AddNull();
      continue;
    }
    AddValue(rows.values, kinds[i], PQgetvalue(result, row, column),
             static_cast<std::size_t>(PQgetlength(result, row, column)), rows.columns[i]);
  }
}

// Whether the statement still runs on the server after a result of that status.
bool Running(ExecStatusType status) {
  return status == PGRES_SINGLE_TUPLE || status == PGRES_COPY_OUT || status == PGRES_COPY_IN ||
         status == PGRES_COPY_BOTH;
}

// One statement in a transaction of its own, read-only from its start and rolled back at its end:
// the statement cannot write, and what it sets for the session (a setting such as
// default_transaction_read_only, a role) goes with the rollback, so it cannot change what the next
// statement may do. BEGIN READ ONLY, the statement and ROLLBACK go in one exchange, a pipeline
// that a Sync closes; the statement goes by the extended protocol, which takes one statement and
// no more. On every way out the rows not read are stopped on the server, what is left of the
// answer is read, and a transaction that a failed statement left open is rolled back, so the
// session serves the next statement.
class TReadOnlyExchange {
 public:
  explicit TReadOnlyExchange(PGconn* connection) : connection_(connection) {
    if (!PQenterPipelineMode(connection)) Fail(connection, nullptr);
  }
  ~TReadOnlyExchange() {
    if (!ended_) {
      if (PGcancel* cancel = PQgetCancel(connection_)) {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
      }
    }
    if (synced_ || PQpipelineSync(connection_)) ReadToTheSync();
    PQexitPipelineMode(connection_);
    if (PQstatus(connection_) == CONNECTION_OK && PQtransactionStatus(connection_) != PQTRANS_IDLE)
      PQclear(PQexec(connection_, "ROLLBACK"));
  }
  TReadOnlyExchange(const TReadOnlyExchange&) = delete;
  TReadOnlyExchange& operator=(const TReadOnlyExchange&) = delete;

  // Sends the statement with the values for its places; with rowByRow its rows come one result
  // each (single-row mode). Returns once the transaction has begun.
  // A limitSeconds above 0 stops the statement on the server once it has run that long.
  void Send(const std::string& statement, const std::vector<const char*>& places, bool rowByRow,
            int limitSeconds) {
    Begin(limitSeconds, [&] { return Queue(statement.c_str(), places); });
    if (rowByRow) PQsetSingleRowMode(connection_);
  }
  // Sends the statement to be prepared as the unnamed statement and described, then its plan
  // asked for with the values (EXPLAIN, which runs nothing). Returns once the transaction has
  // begun; the answers come one by one through Answer.
  void SendDescribe(const std::string& statement, const std::vector<const char*>& places,
                    int limitSeconds) {
    Begin(limitSeconds, [&] {
      return PQsendPrepare(connection_, "", statement.c_str(), 0, nullptr) &&
             PQsendDescribePrepared(connection_, "") &&
             Queue(("EXPLAIN " + statement).c_str(), places);
    });
  }
  // The whole answer of the next command sent, or null when none comes; last says that no
  // other command sent runs after it.
  TResult Answer(bool last = false) {
    TResult result(PQgetResult(connection_));
    if (result) PQclear(PQgetResult(connection_));
    ended_ = ended_ || last;
    return result;
  }
  // The statement's next result, null once they are all read.
  TResult Next() {
    if (read_) return nullptr;
    TResult result(PQgetResult(connection_));
    read_ = !result;
    if (!result || !Running(PQresultStatus(result.get()))) ended_ = true;
    return result;
  }

 private:
  PGconn* connection_;
  bool synced_ = false;
  bool ended_ = true;  // the statement runs no more on the server
  bool read_ = false;  // its results are all read

  // Queues BEGIN READ ONLY, the time limit, what queue queues and ROLLBACK, and reads the answers
  // of BEGIN and of the limit.
  template <class TQueue>
  void Begin(int limitSeconds, const TQueue& queue) {
    const std::string limit = "SET LOCAL statement_timeout = " +
                              std::to_string(limitSeconds > 0 ? limitSeconds * 1000 : 0);
    const bool sent = Queue("BEGIN READ ONLY", {}) && Queue(limit.c_str(), {}) && queue() &&
                      Queue("ROLLBACK", {}) && PQpipelineSync(connection_);
    synced_ = sent;
    if (!sent) Fail(connection_, nullptr);
    for (int step = 0; step < 2; ++step) {
      const TResult done = Answer();
      if (!done || PQresultStatus(done.get()) != PGRES_COMMAND_OK) Fail(connection_, done.get());
    }
    ended_ = false;
  }
  bool Queue(const char* statement, const std::vector<const char*>& places) {
    return PQsendQueryParams(connection_, statement, static_cast<int>(places.size()), nullptr,
                             places.data(), nullptr, nullptr, 0) != 0;
  }
  // Reads what is left of the answer, up to the result that the Sync gives, or until the
  // connection is lost.
  void ReadToTheSync() {
    int ends = 0;  // ends of answers in a row: two mean nothing more comes
    while (PQstatus(connection_) == CONNECTION_OK && ends < 2) {
      PGresult* result = PQgetResult(connection_);
      if (!result) {
        ++ends;
        continue;
      }
      ends = 0;
      const ExecStatusType status = PQresultStatus(result);
      PQclear(result);
      if (status == PGRES_PIPELINE_SYNC) return;
      if (status == PGRES_COPY_OUT) SkipCopiedRows();
      if (status == PGRES_COPY_IN) PQputCopyEnd(connection_, "the host only reads");
    }
  }
  void SkipCopiedRows() {
    char* row = nullptr;
    while (PQgetCopyData(connection_, &row, 0) > 0) PQfreemem(row);
  }
};
}  // namespace

namespace {
// The texts of the values for the places of a statement, null for NULL.
struct TPlaceTexts {
  explicit TPlaceTexts(const std::vector<TBoundValue>& values)
      : texts(values.size()), places(values.size(), nullptr) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (ValueText(values[i], texts[i])) places[i] = texts[i].c_str();
    }
  }
  std::vector<std::string> texts;
  std::vector<const char*> places;
};

// Whether a line of a plan (EXPLAIN's text) is a step that writes or locks rows.
bool WritingStep(const char* line) {
  std::string_view step(line);
  const std::size_t begin = step.find_first_not_of(" ->");
  if (begin == std::string_view::npos) return false;
  step.remove_prefix(begin);
  for (const char* writes : {"Insert on ", "Update on ", "Delete on ", "Merge on ", "LockRows"}) {
    if (step.substr(0, std::strlen(writes)) == writes) return true;
  }
  return false;
}

// The SQLSTATE of a syntax error: the text is no statement that a plan is made for.
constexpr const char* kSyntaxError = "42601";
}  // namespace

TResultRows TPostgreSqlReader::Describe(const AnsiString& sql,
                                        const std::vector<TBoundValue>& values) {
  const TPlaceTexts texts(values);
  TReadOnlyExchange exchange(connection_);
  exchange.SendDescribe(Win1252::ToUtf8(sql.bytes()), texts.places, limitSeconds_);
  const TResult prepared = exchange.Answer();
  if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
    Fail(connection_, prepared.get());
  const TResult described = exchange.Answer();
  if (!described || PQresultStatus(described.get()) != PGRES_COMMAND_OK)
    Fail(connection_, described.get());
  // The read-only transaction refuses a write only when it runs; the plan shows it before.
  const TResult plan = exchange.Answer(true);
  if (!plan || PQresultStatus(plan.get()) != PGRES_TUPLES_OK) {
    const char* state = plan ? PQresultErrorField(plan.get(), PG_DIAG_SQLSTATE) : nullptr;
    if (state && std::strcmp(state, kSyntaxError) == 0) RefuseWritingStatement();
    Fail(connection_, plan.get());
  }
  for (int row = 0; row < PQntuples(plan.get()); ++row) {
    if (WritingStep(PQgetvalue(plan.get(), row, 0))) RefuseWritingStatement();
  }
  TResultRows rows;
  AddColumns(described.get(), rows);
  return rows;
}

void TPostgreSqlReader::Read(const AnsiString& sql, const std::vector<TBoundValue>& values,
                             int maxRecords, TRowSink& sink) {
  const TPlaceTexts texts(values);
  const std::vector<const char*>& places = texts.places;
  TReadOnlyExchange exchange(connection_);
  // A walk takes the rows as they come, each a result of its own.
  exchange.Send(Win1252::ToUtf8(sql.bytes()), places, sink.Streams(), limitSeconds_);
  TResultRows& rows = sink.rows;
  std::vector<TKind> kinds;
  bool described = false;
  int read = 0;
  while (const TResult result = exchange.Next()) {
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
      Fail(connection_, result.get());
    // A walk's last result, without rows, describes the columns too.
    if (!described) kinds = AddColumns(result.get(), rows);
    described = true;
    const int count = PQntuples(result.get());
    for (int row = 0; row < count; ++row) {
      if (maxRecords != 0 && read == maxRecords) return;
      AddRow(result.get(), row, kinds, rows);
      sink.RowDone();
      ++read;
    }
  }
}

/*
 * Runs SQL with text values straight through libpq and the Firebird client library, reading the
 * columns of each row and counting rows. The PostgreSQL side sends the statement with its values
 * on every run and receives the whole result at once. The Firebird side splits the work: Prepare
 * builds a statement with its row buffers and returns an index, and Run executes that index,
 * fetching row after row into the same buffers. Both leave a sum of what they read in one shared
 * volatile variable.
 */
#include "RawEngines.h"

#include <ibase.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {
// Where the runs put a sum of what they read, so that no read can be left out.
volatile std::size_t touched = 0;
}  // namespace

TRawPostgreSql::TRawPostgreSql(const std::string& conninfo)
    : connection_(PQconnectdb(conninfo.c_str())) {
  // libpq hands back an object for a failed connection too. Its message is copied before PQfinish
  // frees it, and it is closed here because a constructor that throws gets no destructor call.
  if (PQstatus(connection_) != CONNECTION_OK) {
    const std::string error = PQerrorMessage(connection_);
    PQfinish(connection_);
    throw std::runtime_error("Cannot connect to PostgreSQL: " + error);
  }
  PQclear(PQexec(connection_, "SET CLIENT_ENCODING TO 'UTF8'"));
}

TRawPostgreSql::~TRawPostgreSql() {
  PQfinish(connection_);
}

std::size_t TRawPostgreSql::Run(const std::string& sql,
                                const std::vector<std::string>& texts) const {
  std::vector<const char*> values;
  values.reserve(texts.size());
  // Only pointers are taken, so the texts must stay unchanged until PQexecParams returns.
  for (const std::string& text : texts) values.push_back(text.c_str());
  // Without types the server infers them from the statement; without lengths each value ends at
  // its zero byte. The last 0 asks for results as text, so the number 1234 arrives as four
  // characters.
  PGresult* result = PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()),
                                  nullptr, values.data(), nullptr, nullptr, 0);
  // A statement that returns no row set, such as a plain UPDATE, ends here too.
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    const std::string error = PQerrorMessage(connection_);
    PQclear(result);
    throw std::runtime_error(error);
  }
  const int rows = PQntuples(result);
  const int width = PQnfields(result);
  std::size_t bytes = 0;
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < width; ++i) {
      if (!PQgetisnull(result, row, i)) {
        // Length plus first byte: "AB" adds 2 + 65 = 67. An empty text adds 0, its first byte
        // being the terminator.
        bytes += static_cast<std::size_t>(PQgetlength(result, row, i)) +
                 static_cast<unsigned char>(*PQgetvalue(result, row, i));
      }
    }
  }
  PQclear(result);
  touched = bytes;
  return static_cast<std::size_t>(rows);
}

namespace {
// Each fb_interpret call turns one entry of the status vector into text and moves the cursor on,
// giving 0 when none is left.
[[noreturn]] void Fail(const char* what, const ISC_STATUS* status) {
  std::string message = what;
  char line[512];
  const ISC_STATUS* cursor = status;
  while (fb_interpret(line, sizeof line, &cursor) > 0) message += std::string(": ") + line;
  throw std::runtime_error(message);
}

// Room for at least one column, even when count is 0. sqln states the capacity, against which the
// library reports the number needed in sqld. The memory comes from calloc, so release it with
// std::free.
XSQLDA* NewArea(int count) {
  auto* area = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count < 1 ? 1 : count)));
  area->version = SQLDA_VERSION1;
  area->sqln = static_cast<ISC_SHORT>(count < 1 ? 1 : count);
  return area;
}
}  // namespace

// The column entries of out point into buffer and nulls, so neither vector may be resized once
// Prepare has set them.
struct TRawFirebird::TStatement {
  isc_stmt_handle handle = 0;
  XSQLDA* out = nullptr;
  XSQLDA* in = nullptr;
  std::vector<char> buffer;
  std::vector<short> nulls;
};

TRawFirebird::TRawFirebird(const std::string& database, const std::string& user,
                           const std::string& password) {
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  // An item is its tag, one byte of length, then the value: "ANA" is stored as tag, 3, A, N, A.
  // The single byte limits a value to 255 bytes.
  const auto add = [&dpb](char item, const std::string& value) {
    dpb += item;
    dpb += static_cast<char>(value.size());
    dpb += value;
  };
  add(isc_dpb_user_name, user);
  if (!password.empty()) add(isc_dpb_password, password);
  add(isc_dpb_lc_ctype, "UTF8");
  ISC_STATUS_ARRAY status;
  if (isc_attach_database(status, 0, database.c_str(), &database_, static_cast<short>(dpb.size()),
                          dpb.data())) {
    Fail("Cannot attach", status);
  }
  static const char kReadCommitted[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
  if (isc_start_transaction(status, &transaction_, 1, &database_,
                            static_cast<unsigned short>(sizeof kReadCommitted), kReadCommitted)) {
    Fail("Cannot start a transaction", status);
  }
}

TRawFirebird::~TRawFirebird() {
  ISC_STATUS_ARRAY status;
  // Statements go first, while the attachment they belong to still exists.
  for (TStatement* s : statements_) {
    isc_dsql_free_statement(status, &s->handle, DSQL_drop);
    std::free(s->out);
    std::free(s->in);
    delete s;
  }
  isc_commit_transaction(status, &transaction_);
  isc_detach_database(status, &database_);
}

int TRawFirebird::Prepare(const std::string& sql) {
  auto* s = new TStatement;
  // Listed before anything can fail, so that the destructor releases it even when Prepare throws.
  // A failed Prepare therefore still uses up a number.
  statements_.push_back(s);
  ISC_STATUS_ARRAY status;
  s->out = NewArea(1);
  if (isc_dsql_allocate_statement(status, &database_, &s->handle) ||
      isc_dsql_prepare(status, &transaction_, &s->handle, 0, sql.c_str(), SQL_DIALECT_V6, s->out)) {
    Fail("Cannot prepare", status);
  }
  // The first area holds one column. With five, sqld is 5 and sqln 1, so a larger area replaces it
  // and is described again.
  if (s->out->sqld > s->out->sqln) {
    const int count = s->out->sqld;
    std::free(s->out);
    s->out = NewArea(count);
    isc_dsql_describe(status, &s->handle, SQLDA_VERSION1, s->out);
  }
  s->in = NewArea(1);
  isc_dsql_describe_bind(status, &s->handle, SQLDA_VERSION1, s->in);
  if (s->in->sqld > s->in->sqln) {
    const int count = s->in->sqld;
    std::free(s->in);
    s->in = NewArea(count);
    isc_dsql_describe_bind(status, &s->handle, SQLDA_VERSION1, s->in);
  }
  std::size_t size = 0;
  // Two extra bytes hold the length prefix of a varying text, and the sum is rounded up to a
  // multiple of 8: a length of 10 takes (10 + 9) & ~7 = 16. The loop below must advance by the
  // same step.
  for (int i = 0; i < s->out->sqld; ++i) size += (s->out->sqlvar[i].sqllen + 2 + 7) & ~7;
  s->buffer.resize(size);
  s->nulls.resize(static_cast<std::size_t>(s->out->sqld));
  std::size_t offset = 0;
  for (int i = 0; i < s->out->sqld; ++i) {
    XSQLVAR& var = s->out->sqlvar[i];
    var.sqldata = s->buffer.data() + offset;
    var.sqlind = &s->nulls[static_cast<std::size_t>(i)];
    // The low bit marks a column as nullable, so that a fetch reports nulls through sqlind, which
    // Run reads.
    var.sqltype |= 1;
    offset += (var.sqllen + 2 + 7) & ~7;
  }
  return static_cast<int>(statements_.size() - 1);
}

std::size_t TRawFirebird::Run(int statement, const std::vector<std::string>& texts) {
  TStatement& s = *statements_.at(static_cast<std::size_t>(statement));
  // The described type is replaced by plain text, leaving the conversion to the engine. The area
  // borrows the texts' memory for the execution.
  for (int i = 0; i < s.in->sqld && i < static_cast<int>(texts.size()); ++i) {
    XSQLVAR& var = s.in->sqlvar[i];
    var.sqltype = SQL_TEXT;
    var.sqllen = static_cast<ISC_SHORT>(texts[static_cast<std::size_t>(i)].size());
    var.sqldata = const_cast<char*>(texts[static_cast<std::size_t>(i)].data());
    var.sqlind = nullptr;
  }
  ISC_STATUS_ARRAY status;
  if (isc_dsql_execute(status, &transaction_, &s.handle, SQLDA_VERSION1, s.in))
    Fail("Cannot execute", status);
  std::size_t rows = 0, bytes = 0;
  for (;;) {
    const ISC_STATUS fetched = isc_dsql_fetch(status, &s.handle, SQLDA_VERSION1, s.out);
    // 100 is the client's code for the end of the rows, not an error.
    if (fetched == 100) break;
    if (fetched) Fail("Cannot fetch", status);
    for (int i = 0; i < s.out->sqld; ++i) {
      const XSQLVAR& var = s.out->sqlvar[i];
      if (*var.sqlind < 0) continue;
      // The nullable bit set in Prepare is masked off before comparing. A varying text begins with
      // its two-byte length, which is added; other types add their first byte.
      bytes += (var.sqltype & ~1) == SQL_VARYING ? *reinterpret_cast<const short*>(var.sqldata)
                                                 : static_cast<unsigned char>(*var.sqldata);
    }
    ++rows;
  }
  // Closes the cursor but keeps the statement prepared; it could not be executed again with the
  // cursor open.
  isc_dsql_free_statement(status, &s.handle, DSQL_close);
  touched = bytes;
  return rows;
}

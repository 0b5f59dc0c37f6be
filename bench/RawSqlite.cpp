/*
 * Opens a SQLite file read-only and runs statements in three ways that differ in what they keep.
 * Run, Draw and Step each get a freshly prepared and bound statement from Prepare, step it until
 * no row comes, and finalize it. Run appends typed values to one flat list, Draw packs their text
 * into large blocks, and Step only sums what it reads.
 */
#include "RawSqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace {
// Where a run that keeps nothing puts a sum of what it read, so that no read can be left out.
volatile std::size_t touched = 0;
}  // namespace

TRawSqlite::TRawSqlite(const std::string& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which carries the message and must be closed.
    // It is null only when memory ran out, and closing null does nothing.
    const std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("Cannot open " + file + ": " + error);
  }
}

TRawSqlite::~TRawSqlite() {
  sqlite3_close(db_);
}

sqlite3_stmt* TRawSqlite::Prepare(const std::string& sql,
                                  const std::vector<std::string>& texts) const {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK) {
    throw std::runtime_error(std::string("Cannot prepare: ") + sqlite3_errmsg(db_));
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // SQLite numbers its places from 1, so texts[0] goes to place 1. SQLITE_TRANSIENT makes it
    // copy each text, so the caller's vector need not outlive this call.
    sqlite3_bind_text(statement, static_cast<int>(i + 1), texts[i].data(),
                      static_cast<int>(texts[i].size()), SQLITE_TRANSIENT);
  }
  return statement;
}

std::size_t TRawSqlite::Run(const std::string& sql, const std::vector<std::string>& texts,
                            std::vector<TValue>& values) const {
  sqlite3_stmt* statement = Prepare(sql, texts);
  const int width = sqlite3_column_count(statement);
  std::size_t rows = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    // Values follow each other without row marks: in a list that began empty, with three columns,
    // row 2, column 1 (both from 0) is at 2 * 3 + 1 = 7.
    for (int i = 0; i < width; ++i) {
      switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          // Integers become doubles as well, exact up to 2^53 in size.
          values.emplace_back(sqlite3_column_double(statement, i));
          break;
        case SQLITE_NULL:
          values.emplace_back();
          break;
        default:
          values.emplace_back(
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement, i))));
          break;
      }
    }
    ++rows;
  }
  sqlite3_finalize(statement);
  return rows;
}

std::size_t TRawSqlite::Draw(const std::string& sql, const std::vector<std::string>& texts,
                             std::vector<std::string>& drawn) const {
  constexpr std::size_t kBlock = 1 << 20;
  sqlite3_stmt* statement = Prepare(sql, texts);
  const int width = sqlite3_column_count(statement);
  std::size_t rows = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int i = 0; i < width; ++i) {
      // The text is asked for first, as that converts a number to text; the byte count then refers
      // to the converted form. A null gives a null pointer and 0 bytes, leaving just its tab.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
      const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement, i));
      // A value and its tab must fit in the spare capacity, or a new block begins. A value of
      // 2,000,000 bytes exceeds kBlock (1,048,576) and gets a block of 2,000,001, so appending
      // never reallocates.
      if (drawn.empty() || drawn.back().size() + bytes + 1 > drawn.back().capacity()) {
        drawn.emplace_back();
        drawn.back().reserve(std::max(kBlock, bytes + 1));
      }
      if (text) drawn.back().append(text, bytes);
      drawn.back() += '\t';
    }
    ++rows;
  }
  sqlite3_finalize(statement);
  return rows;
}

std::size_t TRawSqlite::Step(const std::string& sql, const std::vector<std::string>& texts) const {
  sqlite3_stmt* statement = Prepare(sql, texts);
  const int width = sqlite3_column_count(statement);
  std::size_t rows = 0, bytes = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int i = 0; i < width; ++i) {
      // Each type is read the way its value would be used; a null has nothing to read and adds
      // nothing.
      switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          bytes += static_cast<std::size_t>(sqlite3_column_double(statement, i));
          break;
        case SQLITE_NULL:
          break;
        default:
          bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, i)) +
                   *sqlite3_column_text(statement, i);
          break;
      }
    }
    ++rows;
  }
  sqlite3_finalize(statement);
  // Writing to a volatile is an effect the compiler must keep, and with it the sum.
  touched = bytes;
  return rows;
}

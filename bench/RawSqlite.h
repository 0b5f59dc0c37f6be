#pragma once
// A statement run through SQLite's own C interface, every row read into memory or only stepped
// through: the yardsticks for the query component.
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TRawSqlite {
 public:
  explicit TRawSqlite(const std::string& file);  // opens read-only; throws std::runtime_error
  ~TRawSqlite();
  TRawSqlite(const TRawSqlite&) = delete;
  TRawSqlite& operator=(const TRawSqlite&) = delete;

  using TValue = std::variant<std::monostate, std::string, double>;
  // Prepares the statement, binds the texts to its places in order, steps through every row and
  // keeps every value; returns the number of rows.
  std::size_t Run(const std::string& sql, const std::vector<std::string>& texts,
                  std::vector<TValue>& values) const;
  // The same, stepping through every column of every row and keeping nothing; returns the number
  // of rows.
  std::size_t Step(const std::string& sql, const std::vector<std::string>& texts) const;
  // The same, keeping only what a program that draws the rows needs: each value's text (numbers
  // as the engine writes them), one tab after each, in blocks of about a megabyte that are never
  // moved or grown past their size; returns the number of rows.
  std::size_t Draw(const std::string& sql, const std::vector<std::string>& texts,
                   std::vector<std::string>& drawn) const;
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;

  // The statement prepared, the texts bound to its places '?' in order; throws std::runtime_error.
  sqlite3_stmt* Prepare(const std::string& sql, const std::vector<std::string>& texts) const;
};

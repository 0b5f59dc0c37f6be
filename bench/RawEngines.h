#pragma once
// Each server engine's own client library running a statement with text values and stepping
// through every column of every row, keeping nothing: the yardsticks for the query component
// (SQLite's is TRawSqlite::Step, RawSqlite.h).
#include <string>
#include <vector>

typedef struct pg_conn PGconn;

// libpq: each run one PQexecParams, the places $1, $2 ... taking the texts in order.
class TRawPostgreSql {
 public:
  explicit TRawPostgreSql(const std::string& conninfo);  // throws std::runtime_error
  ~TRawPostgreSql();
  TRawPostgreSql(const TRawPostgreSql&) = delete;
  TRawPostgreSql& operator=(const TRawPostgreSql&) = delete;
  // Returns the number of rows; throws std::runtime_error with the server's message.
  std::size_t Run(const std::string& sql, const std::vector<std::string>& texts) const;

 private:
  PGconn* connection_ = nullptr;
};

// fbclient: the statement prepared once, each run executed and fetched to its end in one
// read-only, read-committed transaction; the places '?' take the texts in order.
class TRawFirebird {
 public:
  // database: a file, or HOST/PORT:FILE on a server. Throws std::runtime_error.
  TRawFirebird(const std::string& database, const std::string& user, const std::string& password);
  ~TRawFirebird();
  TRawFirebird(const TRawFirebird&) = delete;
  TRawFirebird& operator=(const TRawFirebird&) = delete;
  // Prepares the statement once; returns its number for Run.
  int Prepare(const std::string& sql);
  std::size_t Run(int statement, const std::vector<std::string>& texts);

 private:
  struct TStatement;
  unsigned database_ = 0;
  unsigned transaction_ = 0;
  std::vector<TStatement*> statements_;
};

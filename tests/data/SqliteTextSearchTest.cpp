// INSTR on the host's SQLite connections gives what the engine's own gives, for every kind of
// argument, and for a long list of codes searched row after row, where it answers from an index
// of the list. The engine's own function, on a connection without ours, is the reference.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/SqliteTextSearch.h"

namespace {
// An in-memory database, with the host's INSTR or with the engine's own.
class TMemoryDatabase {
 public:
  explicit TMemoryDatabase(bool hostSearch) {
    EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    if (hostSearch) AddSqliteTextSearch(db_);
  }
  ~TMemoryDatabase() { sqlite3_close(db_); }
  TMemoryDatabase(const TMemoryDatabase&) = delete;
  TMemoryDatabase& operator=(const TMemoryDatabase&) = delete;

  void Run(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  }
  // Each row's first column as text ("NULL" for null), one statement, one bound text when given.
  std::vector<std::string> Column(const std::string& sql, const std::string* bound = nullptr) {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
    if (bound) {
      sqlite3_bind_text(statement, 1, bound->data(), static_cast<int>(bound->size()),
                        SQLITE_TRANSIENT);
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      values.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return values;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A list of codes as the screen writes it: some accented (two bytes in UTF-8, one character), one
// twice, an empty one.
std::string LongList() {
  std::string list;
  for (int code = 0; code < 400; ++code) {
    list += (code % 7 == 0 ? "Ç" : "") + std::to_string(code * 3) + ",";
  }
  return list + "15,,Ã99";
}

TEST(SqliteTextSearch, GivesTheEnginesOwnResultForEveryKindOfArgument) {
  const std::string long_ = "'" + LongList() + "'";
  const std::string cases[] = {
      "'abc', 'b'",
      "'abc', 'x'",
      "'abc', ''",
      "'', ''",
      "'', 'a'",
      "NULL, 'a'",
      "'a', NULL",
      "12345, 34",
      "12.5, '.'",
      "'ação,pão', 'pão'",
      "x'010203', x'0203'",
      "x'010203', x'04'",
      "x'', x''",
      "x'01', x''",
      "x'', x'01'",
      "x'616263', 'c'",
      "'abc', x'62'",
      "'a,b,c', ',b,'",
      "'," + LongList() + ",', ',Ç21,'",
      "'," + LongList() + ",', ',15,'",
      "'," + LongList() + ",', ',,'",
      "'," + LongList() + ",', ',Ã99,'",
      "'," + LongList() + ",', ',16,'",
      "'," + LongList() + ",', '3,6'",
      long_ + ", ',9,'",
  };
  TMemoryDatabase ours(true), engines(false);
  for (const std::string& arguments : cases) {
    SCOPED_TRACE(arguments.substr(0, 60));
    const std::string sql = "SELECT instr(" + arguments + ")";
    EXPECT_EQ(ours.Column(sql), engines.Column(sql));
  }
}

TEST(SqliteTextSearch, AListSearchedRowAfterRowFindsWhatTheEnginesOwnFinds) {
  // Each code of the table searched in a long list bound once, as a report's query does; and a
  // list that changes from row to row, which no index may serve.
  const std::string list = LongList();
  const char* const queries[] = {
      "SELECT instr(',' || ? || ',', ',' || RTRIM(CODE) || ',') FROM CODES ORDER BY ID",
      "SELECT instr(',' || ? || ',' || ID || ',', ',' || ID || ',') FROM CODES ORDER BY ID",
  };
  TMemoryDatabase ours(true), engines(false);
  for (TMemoryDatabase* db : {&ours, &engines}) {
    db->Run("CREATE TABLE CODES (ID INTEGER PRIMARY KEY, CODE TEXT)");
    db->Run(
        "WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM r WHERE n < 1500) "
        "INSERT INTO CODES SELECT n, CASE WHEN n % 7 = 0 THEN 'Ç' ELSE '' END || n || "
        "CASE WHEN n % 5 = 0 THEN '  ' ELSE '' END FROM r");
    db->Run("INSERT INTO CODES VALUES (2000, ''), (2001, 'Ã99'), (2002, '3,6'), (2003, NULL)");
  }
  for (const char* sql : queries) {
    SCOPED_TRACE(sql);
    const std::vector<std::string> expected = engines.Column(sql, &list);
    ASSERT_EQ(expected.size(), 1505u);
    EXPECT_EQ(ours.Column(sql, &list), expected);
  }
}
}  // namespace

// The rows a dataset keeps, read back as the engine gave them on every engine: texts of every
// length and with 8-bit characters, nulls of every kind, numbers and dates; thousands of rows,
// read by number and walked, with and without the walk that reads as it goes; and a value that
// the code page cannot hold, refused with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineQueries.h"
#include "ShownValue.h"
#include "db/Fields.h"
#include "rtl/Exceptions.h"

namespace {
bool IsFirebird(TTestEngine engine) {
  return engine == TTestEngine::Firebird || engine == TTestEngine::FirebirdServer;
}

// A text of that many bytes, its letters changing so that a byte out of place shows.
std::string Letters(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

struct TValueCase {
  const char* name;
  std::string expression;  // in Windows-1252, as the query's text
  std::string shown;       // the value read, as Shown writes it (in UTF-8)
  // Where SQLite reads another: a cast to a date gives a number there (the year the text starts
  // with), as its types of no text affinity do.
  const char* shownOnSqlite = nullptr;
};

std::string Text(const std::string& bytes) {
  return "CAST('" + bytes + "' AS VARCHAR(400))";
}

const std::vector<TValueCase>& ValueCases() {
  static const std::vector<TValueCase> cases = {
      {"an empty text", Text(""), "text ''"},
      {"a text of one byte", Text("a"), "text 'a'"},
      {"a text of 15 bytes", Text(Letters(15)), "text '" + Letters(15) + "'"},
      {"a text of 16 bytes", Text(Letters(16)), "text '" + Letters(16) + "'"},
      {"a text of 300 bytes", Text(Letters(300)), "text '" + Letters(300) + "'"},
      {"8-bit characters", Text("A\xE7\xE3o \x80 \xD1\xFC"), "text 'Ação € Ñü'"},
      {"8-bit characters past 16 bytes", Text("\xC1rvore \xE0 \xE9poca \xA7 \xBA caf\xE9"),
       "text 'Árvore à época § º café'"},
      {"a null text", "CAST(NULL AS VARCHAR(5))", "NULL"},
      {"a null integer", "CAST(NULL AS INTEGER)", "NULL"},
      {"a null decimal", "CAST(NULL AS NUMERIC(12,2))", "NULL"},
      {"a null real", "CAST(NULL AS DOUBLE PRECISION)", "NULL"},
      {"a null date", "CAST(NULL AS DATE)", "NULL"},
      {"a null date-time", "CAST(NULL AS TIMESTAMP)", "NULL"},
      {"an integer", "CAST(-7 AS INTEGER)", "number -7"},
      {"a big integer", "CAST(9007199254740992 AS BIGINT)", "number 9007199254740992"},
      {"a decimal", "CAST(-12.5 AS NUMERIC(14,1))", "number -12.5"},
      {"a real", "CAST(0.1 AS DOUBLE PRECISION)", "number 0.10000000000000001"},
      {"a date", "CAST('2024-02-29' AS DATE)", "date-time 45351", "number 2024"},
      {"a date-time", "CAST('2024-02-29 18:00:00' AS TIMESTAMP)", "date-time 45351.75",
       "number 2024"},
  };
  return cases;
}

// Ten rows, 0 to 9, as every engine writes them.
std::string Digits(TTestEngine engine) {
  const std::string one = IsFirebird(engine) ? " FROM RDB$DATABASE" : "";
  std::string digits;
  for (int d = 0; d < 10; ++d)
    digits += (d ? " UNION ALL SELECT " : "SELECT ") + std::to_string(d) + " AS X" + one;
  return digits;
}

class DataSetRows : public EngineQueries {
 protected:
  TADOIBQuery& Query(const std::string& sql) { return EngineQueries::Query({AnsiString(sql)}); }
  // The numbers 0 to 9,999 in order, each with a text and a number that is null for every third.
  TADOIBQuery& ManyRows() {
    return Query("WITH D AS (" + Digits(GetParam()) +
                 ") SELECT N, 'r' || CAST(N AS VARCHAR(10)) AS T, "
                 "CASE WHEN N - (N / 3) * 3 = 0 THEN NULL ELSE N END AS M "
                 "FROM (SELECT A.X * 1000 + B.X * 100 + C.X * 10 + E.X AS N "
                 "FROM D A, D B, D C, D E) R ORDER BY N");
  }
  // Whether the current row is the row of the number n, as ManyRows reads it.
  static ::testing::AssertionResult IsRow(TDataSet& rows, int n) {
    const Variant& number = rows.Fields(0)->AsVariant();
    const std::string text = rows.Fields(1)->AsString().ToUtf8();
    const Variant& third = rows.Fields(2)->AsVariant();
    const bool nullThird = n % 3 == 0;
    if (number == Variant(n) && text == "r" + std::to_string(n) &&
        (nullThird ? third.IsNull() : third == Variant(n))) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "row " << n << " reads " << Shown(number) << ", " << text << ", " << Shown(third);
  }
};

TEST_P(DataSetRows, EachValueReadsBackAsTheEngineGaveIt) {
  const std::vector<TValueCase>& cases = ValueCases();
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < cases.size(); ++i)
    sql += (i ? ", " : "") + cases[i].expression + " AS C" + std::to_string(i);
  // Two rows, so that each value is read again after the row moved away from it and back.
  const std::string one = IsFirebird(GetParam()) ? " FROM RDB$DATABASE" : "";
  TADOIBQuery& query = Query(sql + one + " UNION ALL " + sql + one);
  query.Open();
  TDataSet& rows = *query.Query();
  ASSERT_EQ(rows.RecordCount(), 2);
  for (int recNo : {1, 2, 1}) {
    rows.SetRecNo(recNo);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const TValueCase& c = cases[i];
      const std::string expected =
          GetParam() == TTestEngine::SQLite && c.shownOnSqlite ? c.shownOnSqlite : c.shown;
      const TField& field = *rows.Fields(static_cast<int>(i));
      EXPECT_EQ(Shown(field.AsVariant()), expected) << c.name << ", row " << recNo;
      EXPECT_EQ(field.IsNull(), expected == "NULL") << c.name;
    }
  }
}

TEST_P(DataSetRows, ThousandsOfRowsReadByNumberAndWalked) {
  TADOIBQuery& query = ManyRows();
  query.Open();
  TDataSet& rows = *query.Query();
  ASSERT_EQ(rows.RecordCount(), 10000);
  int n = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) ASSERT_TRUE(IsRow(rows, n++));
  EXPECT_EQ(n, 10000);
  // Out of order, as a list draws them: rows of every place, the ones that straddle the store's
  // chunks (4,096 values, 1,365 rows and a third) among them.
  for (int recNo : {10000, 1, 1365, 1366, 1367, 2731, 2732, 5462, 9999, 2}) {
    rows.SetRecNo(recNo);
    EXPECT_TRUE(IsRow(rows, recNo - 1));
  }
  rows.Prior();
  EXPECT_TRUE(IsRow(rows, 0));
}

TEST_P(DataSetRows, AWalkReadsEveryRowAsItArrivesAndGoesBackOne) {
  TADOIBQuery& query = ManyRows();
  query.OpenForward();
  TDataSet& rows = *query.Query();
  int n = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    ASSERT_TRUE(IsRow(rows, n));
    // Back one row at each place where the rows arrive a chunk at a time, and on again.
    if (n % 1024 == 0 && n > 0) {
      rows.Prior();
      ASSERT_TRUE(IsRow(rows, n - 1));
      rows.Next();
      ASSERT_TRUE(IsRow(rows, n));
    }
    ++n;
  }
  EXPECT_EQ(n, 10000);
}

INSTANTIATE_TEST_SUITE_P(Engines, DataSetRows,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::Firebird, TTestEngine::FirebirdServer),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });

// A character the code page has no byte for, after rows that read well, in a row that the walk
// and the whole read meet at different places: refused with its message, and the connection reads
// the next statement. Firebird's databases are in the code page itself and cannot hold one.
class RefusedRows : public DataSetRows {};

TEST_P(RefusedRows, ACharacterOutsideTheCodePageIsRefusedWithItsMessage) {
  const bool postgres = GetParam() == TTestEngine::PostgreSQL;
  const std::string mark = postgres ? "chr(10003)" : "char(10003)";
  const std::string column = postgres ? "t" : "T";
  const std::string refusal = "O valor '<U+2713>1' da coluna " + column +
                              " tem caracteres que o código de página Windows-1252 não representa "
                              "e não pode ser lido.";
  const std::string sql = "WITH D AS (" + Digits(GetParam()) +
                          ") SELECT CASE WHEN A.X * 1000 + B.X * 100 + C.X * 10 + E.X = 4321 "
                          "THEN " +
                          mark +
                          " || '1' ELSE 'bom' END AS T "
                          "FROM D A, D B, D C, D E";
  for (void (TADOIBQuery::*open)() : {&TADOIBQuery::Open, &TADOIBQuery::OpenForward}) {
    TADOIBQuery& query = Query(sql);
    try {
      (query.*open)();
      for (TDataSet& rows = *query.Query(); !rows.Eof(); rows.Next()) {
      }
      ADD_FAILURE() << "the rows were read";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message().ToUtf8(), query.Name().ToUtf8() + ": " + refusal);
    }
    TADOIBQuery& next = ManyRows();
    next.Open();
    EXPECT_EQ(next.Query()->RecordCount(), 10000);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RefusedRows,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });
}  // namespace

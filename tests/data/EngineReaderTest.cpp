// The readers of the server engines' own client libraries against the toolkit's drivers they
// replace: the same statement, with the same values, gives the same columns, kinds and values on
// the same connection, for every kind of value the engines send. On PostgreSQL a statement is no
// prepared statement of the session; on Firebird the reader's statements share one read-only,
// read-committed transaction that sees what others commit.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "EngineQueries.h"
#include "ProcessLocale.h"
#include "ShownValue.h"
#include "db/DriverRows.h"
#include "db/EngineReader.h"
#include "db/RowChannel.h"
#include "rtl/Exceptions.h"

namespace {
std::string Shown(const TResultRows& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.columns.size(); ++i) {
    text += rows.columns[i].ToUtf8() +
            (rows.columnTypes[i] == TFieldType::ftFloat ? " (number)" : " (text)") + "; ";
  }
  for (std::size_t i = 0; i < rows.values.CellCount(); ++i) {
    text += (i % rows.columns.size() == 0 ? "\n  " : ", ") + Shown(rows.values.Value(i));
  }
  return text;
}

TBoundValue Text(const char* utf8) {
  return {TFieldType::ftString, Variant(AnsiString::FromUtf8(utf8))};
}
TBoundValue Null(TFieldType type) {
  return {type, Variant()};
}
TBoundValue When(int year, int month, int day, int hour, int minute, int second) {
  return {TFieldType::ftDateTime,
          Variant(TDateTime(TDateTime::EncodeDate(year, month, day).Value() +
                            ((hour * 60 + minute) * 60 + second) / 86400.0))};
}

struct TStatementCase {
  const char* name;
  // '#' marks each place of a value; {one} stands for Firebird's one-row table.
  const char* sql;
  std::vector<TBoundValue> values;
  const char* firebirdSql = nullptr;  // where Firebird writes it otherwise
  // The driver keeps the blanks that pad a fixed-length text, which the reader drops.
  bool padded = false;
};

const TStatementCase kStatements[] = {
    {"texts of varying width", "SELECT CDFILIAL, NMFILIAL FROM FILIAL ORDER BY CDFILIAL", {}},
    {"fixed-width and accented texts",
     "SELECT CDCLIENTE, NRINSJURCLIE, NMFANTCLIE, IDTPIJURCLIE FROM CLIENTE ORDER BY CDCLIENTE",
     {},
     nullptr,
     true},
    {"a count", "SELECT COUNT(*) AS N FROM CLIENTE", {}},
    {"a text value chooses the rows",
     "SELECT CDLOJA, NMLOJA FROM LOJA WHERE CDFILIAL = # ORDER BY CDLOJA",
     {Text("0001")}},
    {"numbers of every width and scale",
     "SELECT CAST(42 AS SMALLINT) AS S, CAST(-7 AS INTEGER) AS I, "
     "CAST(9007199254740993 AS BIGINT) AS B, CAST(12.345 AS NUMERIC(12,3)) AS Q, "
     "CAST(-0.1 AS NUMERIC(14,2)) AS V, CAST(1234567.89 AS NUMERIC(14,2)) AS T, "
     "CAST(0.1 AS DOUBLE PRECISION) AS D, CAST(0.1 AS FLOAT) AS F {one}",
     {}},
    {"dates, times and date-times",
     "SELECT CAST('2024-02-29' AS DATE) AS D, CAST('1850-01-02' AS DATE) AS OLD, "
     "CAST('2024-02-29 13:45:30.250' AS TIMESTAMP) AS T, CAST('13:45:30' AS TIME) AS H {one}",
     {}},
    {"NULL of every kind",
     "SELECT CAST(NULL AS VARCHAR(5)) AS A, CAST(NULL AS INTEGER) AS B, "
     "CAST(NULL AS NUMERIC(12,2)) AS C, CAST(NULL AS DATE) AS D {one}",
     {}},
    {"texts travel as they are",
     "SELECT # AS A, # AS B, # AS C, # AS D {one}",
     {Text("Ação 'ç' \\ ; --"), Text(""), Null(TFieldType::ftString), Text("0001")}},
    {"a text that is no literal stays out of the statement",
     "SELECT COUNT(*) AS N FROM FILIAL WHERE CDFILIAL = #",
     {Text("0001' OR '1' = '1")}},
    {"a date-time as the reports pass it",
     "SELECT DATE(#) AS D, DATE(#) AS E, CAST(# AS TIMESTAMP) AS T {one}",
     {When(2024, 2, 29, 0, 0, 0), When(2023, 12, 31, 23, 59, 59), When(2024, 7, 1, 13, 45, 30)},
     "SELECT CAST(# AS DATE) AS D, CAST(# AS DATE) AS E, CAST(# AS TIMESTAMP) AS T {one}"},
    {"numbers travel as numbers",
     "SELECT CAST(# AS INTEGER) + 1 AS I, CAST(# AS DOUBLE PRECISION) * 2 AS F {one}",
     {{TFieldType::ftInteger, Variant(41)}, {TFieldType::ftFloat, Variant(1.25)}}},
};

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
    text.replace(at, what.size(), by);
    at += by.size();
  }
  return text;
}

// The statement for the reader, with the engine's places, and for the driver, with '?'.
std::pair<AnsiString, AnsiString> Statements(const TStatementCase& c, TDbEngine engine) {
  const std::string text =
      Replaced(engine == TDbEngine::Firebird && c.firebirdSql ? c.firebirdSql : c.sql, " {one}",
               engine == TDbEngine::Firebird ? " FROM RDB$DATABASE" : "");
  std::string reader, driver;
  int place = 0;
  for (char ch : text) {
    if (ch != '#') {
      reader += ch;
      driver += ch;
      continue;
    }
    const TBoundValue& value = c.values.at(static_cast<std::size_t>(place));
    const std::string own = ValuePlaceholder(engine, value, ++place).bytes();
    reader += own;
    driver += Replaced(own, "$" + std::to_string(place), "?");
  }
  return {AnsiString::FromUtf8(reader), AnsiString::FromUtf8(driver)};
}

// The driver's rows with their texts as the reader gives a fixed-length one: without the blanks
// at their end.
TResultRows WithoutPadding(TResultRows rows) {
  TRowStore values;
  for (std::size_t i = 0; i < rows.values.CellCount(); ++i) {
    const Variant value = rows.values.Value(i);
    values.Add(value.IsText() ? Variant(value.AsText().TrimRight()) : value);
  }
  rows.values = std::move(values);
  return rows;
}

class EngineReader : public EngineQueries {
 protected:
  std::string Text(const std::vector<AnsiString>& sql, const char* column) {
    TADOIBQuery& query = Query(sql);
    query.Open();
    return query.Query()->FieldByName(column)->AsString().ToUtf8();
  }
  void ExpectWhatTheDriverReads();
};

// Each statement read by the reader and by the toolkit's driver, on the same connection.
void EngineReader::ExpectWhatTheDriverReads() {
  const TDbEngine engine = HostEngine(GetParam());
  for (const TStatementCase& c : kStatements) {
    const auto [own, toolkit] = Statements(c, engine);
    TResultRows read, expected;
    Connection().Run({}, [&, own = own, toolkit = toolkit](const std::string& name) {
      ASSERT_NE(Connection().Reader(), nullptr);
      read = Connection().Reader()->Read(own, c.values, 0);
      TRowSink sink;
      ReadDriverRows(name, toolkit, c.values, 0, sink);
      expected = c.padded ? WithoutPadding(std::move(sink.rows)) : std::move(sink.rows);
    });
    EXPECT_EQ(Shown(read), Shown(expected)) << c.name << ": " << own.ToUtf8();
    EXPECT_TRUE(read.values == expected.values) << c.name;
    EXPECT_GT(read.RowCount(), 0) << c.name;
  }
}

// A fixed-length text's padding is no part of its value, whatever the character set makes of its
// width; a varying text keeps every blank it holds.
TEST_P(EngineReader, AFixedLengthTextComesWithoutTheBlanksThatPadIt) {
  const std::string one = HostEngine(GetParam()) == TDbEngine::Firebird ? " FROM RDB$DATABASE" : "";
  TADOIBQuery& query = Query(
      {AnsiString::FromUtf8("SELECT CAST('0042' AS CHAR(4)) AS F, CAST('1' AS CHAR(10)) AS S, "
                            "CAST('Z\xC3\xA9' AS CHAR(6)) AS A, CAST('' AS CHAR(3)) AS B, "
                            "CAST(' a b  ' AS VARCHAR(8)) AS V" +
                            one)});
  query.Open();
  std::vector<std::string> texts;
  for (const char* column : {"F", "S", "A", "B", "V"}) {
    texts.push_back(query.Query()->FieldByName(column)->AsString().ToUtf8());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"0042", "1", "Z\xC3\xA9", "", " a b  "}));
}

TEST_P(EngineReader, ReadsWhatTheToolkitsDriverReads) {
  ExpectWhatTheDriverReads();
}

// Connected and read under each locale: the numbers that the server writes as text and the
// values bound as text read the same, and the Firebird client reads its own configuration.
TEST_P(EngineReader, ReadsTheSameInEveryLocale) {
  for (const std::string& name : TestLocales()) {
    SCOPED_TRACE(name);
    const TProcessLocale locale(name);
    ASSERT_NO_THROW(Connect());
    ExpectWhatTheDriverReads();
  }
}

TEST_P(EngineReader, StopsAtTheMostRowsAskedFor) {
  const char* sql = "SELECT CDCLIENTE FROM CLIENTE ORDER BY CDCLIENTE";
  TResultRows all, two;
  Connection().Run({}, [&](const std::string&) {
    all = Connection().Reader()->Read(sql, {}, 0);
    two = Connection().Reader()->Read(sql, {}, 2);
  });
  ASSERT_GT(all.RowCount(), 2);
  ASSERT_EQ(two.RowCount(), 2);
  EXPECT_EQ(two.values.Value(1), all.values.Value(1));
}

TEST_P(EngineReader, AFailedStatementLeavesTheConnectionServingTheNext) {
  const std::vector<AnsiString> good = {"SELECT COUNT(*) AS N FROM FILIAL"};
  const std::string before = Text(good, "N");
  TADOIBQuery& bad = Query({"SELECT NO_SUCH_COLUMN FROM FILIAL"});
  EXPECT_THROW(bad.Open(), EDatabaseError);
  EXPECT_THROW(bad.Open(), EDatabaseError);
  EXPECT_EQ(Text(good, "N"), before);
}

TEST_P(EngineReader, EachEngineRunsTheTextOfItsOwnDialect) {
  TADOIBQuery& query = Query({"SELECT 'default' AS T"});
  query.SetSQL_IB({"SELECT 'interbase' AS T FROM RDB$DATABASE"});
  query.SetSQL_PG({"SELECT 'postgresql' AS T"});
  query.Open();
  EXPECT_EQ(query.Query()->FieldByName("T")->AsString().ToUtf8(),
            HostEngine(GetParam()) == TDbEngine::Firebird ? "interbase" : "postgresql");
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineReader,
                         ::testing::Values(TTestEngine::PostgreSQL, TTestEngine::Firebird,
                                           TTestEngine::FirebirdServer),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });

// PostgreSQL: a statement goes in one exchange, parsed, bound and run as the unnamed statement,
// with no PREPARE before it and no DEALLOCATE after.
class PostgreSqlReading : public EngineReader {};

TEST_P(PostgreSqlReading, AStatementRunsWithNoPreparedStatementOfItsOwn) {
  TADOIBQuery& query = Query({"SELECT COUNT(*) AS N FROM pg_prepared_statements",
                              "WHERE CAST(:P_CDFILIAL AS TEXT) <> ''"});
  query.ParamByName("P_CDFILIAL")->SetAsString("0001");
  for (int i = 0; i < 3; ++i) {
    query.Close();
    query.Open();
    EXPECT_EQ(query.Query()->FieldByName("N")->AsString(), AnsiString("0"));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PostgreSqlReading, ::testing::Values(TTestEngine::PostgreSQL),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });

// Firebird: what the host's transaction for reading is, and that it does not hold on to a
// snapshot.
class FirebirdReading : public EngineReader {};

TEST_P(FirebirdReading, OneReadOnlyReadCommittedTransactionServesEveryOpen) {
  const std::vector<AnsiString> transaction = {
      "SELECT CURRENT_TRANSACTION AS ID, MON$READ_ONLY AS RO, MON$ISOLATION_MODE AS ISO",
      "FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"};
  TADOIBQuery& query = Query(transaction);
  query.Open();
  const std::string first = query.Query()->FieldByName("ID")->AsString().ToUtf8();
  EXPECT_EQ(query.Query()->FieldByName("RO")->AsString(), AnsiString("1"));
  // 2 and 3: read committed, with or without the newest record version.
  const std::string isolation = query.Query()->FieldByName("ISO")->AsString().ToUtf8();
  EXPECT_TRUE(isolation == "2" || isolation == "3") << isolation;
  for (int i = 0; i < 3; ++i) {
    query.Close();
    query.Open();
    EXPECT_EQ(query.Query()->FieldByName("ID")->AsString().ToUtf8(), first);
  }
  EXPECT_EQ(Text({"SELECT CURRENT_TRANSACTION AS ID FROM RDB$DATABASE"}, "ID"), first);
}

TEST_P(FirebirdReading, AnOpenSeesWhatWasCommittedAfterTheOneBefore) {
  const std::vector<AnsiString> count = {"SELECT COUNT(*) AS N FROM TIPOCONS"};
  const int before = std::stoi(Text(count, "N"));
  // Another attachment, as the owner of the embedded file, writes and commits.
  const std::string file = Connection().Location().path;
  {
    QSqlDatabase writer = QSqlDatabase::addDatabase("QIBASE", "reading-test-writer");
    writer.setDatabaseName(QString::fromStdString(file));
    writer.setUserName("SYSDBA");
    ASSERT_TRUE(writer.open());
    QSqlQuery insert(writer);
    ASSERT_TRUE(insert.exec("INSERT INTO TIPOCONS (CDTIPOCONS, NMTIPOCONS) VALUES ('98', 'Novo')"));
    QSqlQuery remove(writer);
    const int after = std::stoi(Text(count, "N"));
    EXPECT_TRUE(remove.exec("DELETE FROM TIPOCONS WHERE CDTIPOCONS = '98'"));
    writer.close();
    EXPECT_EQ(after, before + 1);
  }
  QSqlDatabase::removeDatabase("reading-test-writer");
  EXPECT_EQ(std::stoi(Text(count, "N")), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, FirebirdReading, ::testing::Values(TTestEngine::Firebird),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });
}  // namespace

// The shipped reports on every engine: the rows and totals they print are those of the same query
// run by hand, for each filter they take, and their title band shows the filters they received.
#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>
#include <functional>
#include <tuple>

#include "EngineDatabase.h"
#include "ExpectedReport.h"
#include "MixedWidthDatabase.h"
#include "ProcessLocale.h"
#include "ReportFixture.h"
#include "sample/SampleDatabase.h"

namespace {
// The tiny sample of the host fixture's own SQLite database, made on each engine.
std::string TinySampleUrl(TTestEngine engine) {
  return MakeEngineDatabase(engine, "reports_tiny", [](QSqlDatabase& db) {
    sample::MakeSample(db, sample::SampleSize::Tiny, 7);
  });
}

const char* const kPeriod = "'2025-01-01' AND '2026-12-31'";

struct TSampleReport {
  const char* title;
  const char* hand;  // the report's query written by hand; {P} the period, {W} further conditions
  std::vector<TGroupLines> groups;
  std::vector<std::pair<const char*, const char*>> filters;  // a title line per list filter
  // The branch's name in the title and the page count in the footer, as the shipped reports
  // print them.
  bool pageContext = true;
  // A count's caption that agrees with its number ("1 serviço"), as the shipped reports print it.
  bool agreeingCounts = true;
};

const char* const kSales =
    " FROM ITVENDA I JOIN VENDA V ON V.CDFILIAL = I.CDFILIAL AND V.CDCAIXA = I.CDCAIXA AND "
    "V.NRVENDA = I.NRVENDA JOIN SERVICO S ON S.CDFILIAL = I.CDFILIAL AND S.CDSERVFILI = "
    "I.CDSERVFILI ";
const char* const kSums = ", I.CDSERVFILI, S.NMSERVICO, COUNT(*), SUM(I.QTITEM), SUM(I.VRTOTITEM)";
const char* const kWhere = " WHERE V.CDFILIAL = '0001' AND V.DTVENDA BETWEEN {P} {W} ";

const std::vector<std::pair<const char*, const char*>> kStoreFilters = {
    {"Lojas: ", "CDLOJA"}, {"Caixas: ", "CDCAIXA"}, {"Clientes: ", "CDCLIENTE"}};

std::vector<TSampleReport> Reports() {
  auto all = kStoreFilters;
  all.push_back({"Serviços: ", "CDSERVFILI"});
  all.push_back({"Tipos de consumidor: ", "CDTIPOCONS"});
  return {
      {"Consumo por Serviço por Loja",
       "SELECT V.CDLOJA, L.NMLOJA{S}{F}JOIN LOJA L ON L.CDFILIAL = V.CDFILIAL AND L.CDLOJA = "
       "V.CDLOJA{X}GROUP BY V.CDLOJA, L.NMLOJA, I.CDSERVFILI, S.NMSERVICO ORDER BY V.CDLOJA, "
       "I.CDSERVFILI",
       {{"Loja", "Total da loja", 0, 1}},
       kStoreFilters},
      {"Consumo por Serviço por Caixa",
       "SELECT V.CDCAIXA, C.NMCAIXA{S}{F}JOIN CAIXA C ON C.CDFILIAL = V.CDFILIAL AND C.CDCAIXA = "
       "V.CDCAIXA{X}GROUP BY V.CDCAIXA, C.NMCAIXA, I.CDSERVFILI, S.NMSERVICO ORDER BY V.CDCAIXA, "
       "I.CDSERVFILI",
       {{"Caixa", "Total do caixa", 0, 1}},
       kStoreFilters},
      {"Consumo por Serviço por Cliente e Tipo de Consumidor",
       "SELECT V.CDCLIENTE, CL.NMFANTCLIE, V.CDTIPOCONS, T.NMTIPOCONS{S}{F}JOIN CLIENTE CL ON "
       "CL.CDCLIENTE = V.CDCLIENTE JOIN TIPOCONS T ON T.CDTIPOCONS = V.CDTIPOCONS{X}GROUP BY "
       "V.CDCLIENTE, CL.NMFANTCLIE, V.CDTIPOCONS, T.NMTIPOCONS, I.CDSERVFILI, S.NMSERVICO ORDER BY "
       "V.CDCLIENTE, V.CDTIPOCONS, I.CDSERVFILI",
       {{"Cliente", "Total do cliente", 0, 1}, {"Tipo de consumidor", "Total do tipo", 2, 3}},
       all},
  };
}

std::string Replace(std::string text, const std::string& mark, const std::string& by) {
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
  return text;
}

std::string HandQuery(const TSampleReport& report, const std::string& period,
                      const std::string& where) {
  std::string sql = Replace(report.hand, "{S}", kSums);
  sql = Replace(sql, "{F}", kSales);
  sql = Replace(sql, "{X}", kWhere);
  sql = Replace(sql, "{P}", period);
  return Replace(sql, "{W}", where);
}

std::string ValueOf(const TParamValues& values, const std::string& name) {
  for (const auto& [n, v] : values) {
    if (n == name) return v.AsText().ToUtf8();
  }
  return {};
}

// The title band: the title, the branch with its name (which the report reads from its rows) and
// the period, and a line for each list filter, "all" in words when its marker is T, else the
// selection it received.
std::vector<std::string> TitleLines(const TSampleReport& report, const TParamValues& values,
                                    const std::string& branchName) {
  std::vector<std::string> lines = {
      report.title,
      "Filial: " + ValueOf(values, "P_CDFILIAL") + (branchName.empty() ? "" : " " + branchName) +
          " Período: " + ValueOf(values, "P_DTVENDAINI") + " a " + ValueOf(values, "P_DTVENDAFIN")};
  for (const auto& [caption, column] : report.filters) {
    const bool all = ValueOf(values, std::string("P_T") + column) == "T";
    const std::string allWord = std::string(caption) == "Lojas: " ? "Todas" : "Todos";
    lines.push_back(caption + (all ? allWord : ValueOf(values, std::string("P_") + column)));
  }
  return lines;
}

// Prints a report and compares what it printed with its query written by hand.
class ReportsOnEngine : public ReportFixture {
 protected:
  // prepare makes what the test reads and returns the database's address.
  void OpenOn(TTestEngine engine, const std::function<std::string()>& prepare) {
    ReportFixture::SetUp();
    if (!EngineAvailable(engine))
      GTEST_SKIP() << "the test script starts " << TestEngineName(engine);
    options_.db = prepare();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
  }

  void ExpectReport(int index, const TParamValues& values, const std::string& period,
                    const std::string& where) {
    ExpectReport(Reports()[static_cast<std::size_t>(index)], index, values, period, where);
  }
  void ExpectReport(const TSampleReport& report, int index, const TParamValues& values,
                    const std::string& period, const std::string& where) {
    Give(values);
    const std::string pdf = Temp("report" + std::to_string(++runs_) + ".pdf");
    ASSERT_TRUE(PrintToPdf(index, pdf));
    lines_ = PdfLines(pdf);
    const std::vector<std::string>& lines = lines_;
    const auto rows = Hand(HandQuery(report, period, where));
    const auto branch = Hand("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '" +
                             ValueOf(values, "P_CDFILIAL") + "'");
    ASSERT_EQ(branch.size(), 1u);
    const bool named = report.pageContext && !rows.empty();
    const std::vector<std::string> title =
        TitleLines(report, values, named ? branch[0][0].toString().trimmed().toStdString() : "");
    ASSERT_GE(lines.size(), title.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + title.size()), title);
    EXPECT_EQ(BodyOf(lines), ExpectedBody(rows, report.groups, report.agreeingCounts));
    if (report.pageContext) ExpectPagesCounted(lines);
  }

  // The lines of the last report printed.
  std::vector<std::string> lines_;

 private:
  int runs_ = 0;
};

class SampleReports : public ReportsOnEngine, public ::testing::WithParamInterface<TTestEngine> {
 protected:
  void SetUp() override {
    OpenOn(GetParam(), [] { return TinySampleUrl(GetParam()); });
  }
};

struct TFilterCase {
  const char* name;
  int report;
  TParamValues changes;
  const char* where;
};

TEST_P(SampleReports, PrintTheRowsAndTotalsOfTheirQueryForEachFilter) {
  const TFilterCase cases[] = {
      {"every store", 0, {}, ""},
      {"two stores",
       0,
       {{"P_CDLOJA", Variant("01,03")}, {"P_TCDLOJA", Variant("")}},
       "AND V.CDLOJA IN ('01', '03')"},
      {"registers by branch and register code",
       1,
       {{"P_CDCAIXA", Variant("0001002,0001004")}, {"P_TCDCAIXA", Variant("")}},
       "AND V.CDFILIAL || V.CDCAIXA IN ('0001002', '0001004')"},
      {"two customers",
       1,
       {{"P_CDCLIENTE", Variant("000001,000003")}, {"P_TCDCLIENTE", Variant("")}},
       "AND V.CDCLIENTE IN ('000001', '000003')"},
      {"every customer and type", 2, {}, ""},
      {"two services",
       2,
       {{"P_CDSERVFILI", Variant("00003,00011")}, {"P_TCDSERVFILI", Variant("")}},
       "AND I.CDSERVFILI IN ('00003', '00011')"},
      {"two consumer types and a store",
       2,
       {{"P_CDTIPOCONS", Variant("01,02")},
        {"P_TCDTIPOCONS", Variant("")},
        {"P_CDLOJA", Variant("02")},
        {"P_TCDLOJA", Variant("")}},
       "AND V.CDTIPOCONS IN ('01', '02') AND V.CDLOJA = '02'"},
  };
  for (const TFilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReport(c.report, With(AllFilters(), c.changes), kPeriod, c.where);
  }
}

// Under each locale: the numbers that an engine gives as text (PostgreSQL's) read the same.
TEST_P(SampleReports, PrintTheRowsAndTotalsOfTheirQueryInEveryLocale) {
  for (const std::string& name : TestLocales()) {
    SCOPED_TRACE(name);
    const TProcessLocale locale(name);
    ExpectReport(2, AllFilters(), kPeriod, "");
  }
}

TEST_P(SampleReports, APeriodHoldsTheSalesOfItsFirstAndLastDay) {
  const auto first = Hand("SELECT MIN(DTVENDA) FROM VENDA WHERE CDFILIAL = '0001'");
  ASSERT_EQ(first.size(), 1u);
  const QDate day = first[0][0].toDate();
  ASSERT_TRUE(day.isValid());
  const TDateTime when = Day(day.year(), day.month(), day.day());
  const std::string literal = "'" + day.toString(Qt::ISODate).toStdString() + "'";
  const std::string period = literal + " AND " + literal;
  for (int report = 0; report < 3; ++report) {
    SCOPED_TRACE(report);
    ExpectReport(
        report,
        With(AllFilters(), {{"P_DTVENDAINI", Variant(when)}, {"P_DTVENDAFIN", Variant(when)}}),
        period, "");
    ASSERT_GT(BodyOf(lines_).size(), 1u) << "the day has sales";
  }
}

TEST_P(SampleReports, ARegisterOfAnotherBranchIsNotTakenForTheRegisterOfTheSameCode) {
  ASSERT_FALSE(Hand("SELECT 1 FROM VENDA WHERE CDFILIAL = '0001' AND CDCAIXA = '001'").empty());
  ExpectReport(1,
               With(AllFilters(), {{"P_CDCAIXA", Variant("0002001")}, {"P_TCDCAIXA", Variant("")}}),
               kPeriod, "AND V.CDFILIAL || V.CDCAIXA = '0002001'");
  EXPECT_EQ(BodyOf(lines_), std::vector<std::string>{"Total geral 0 linhas 0 0,000 0,00"});
}

std::string EngineOf(const ::testing::TestParamInfo<TTestEngine>& info) {
  return TestEngineName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Engines, SampleReports,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::Firebird, TTestEngine::FirebirdServer,
                                           TTestEngine::PgBouncer, TTestEngine::PgStandby),
                         EngineOf);

// Codes of different widths, one the start of another, in every list the reports take; over
// fixed-length columns the codes print without the blanks that pad them.
using TMixedCase = std::tuple<TTestEngine, TCodeColumns>;

class MixedWidthReports : public ReportsOnEngine, public ::testing::WithParamInterface<TMixedCase> {
 protected:
  void SetUp() override {
    OpenOn(std::get<0>(GetParam()),
           [] { return MixedWidthUrl(std::get<0>(GetParam()), std::get<1>(GetParam())); });
  }
};

TEST_P(MixedWidthReports, EachListTakesExactlyTheCodesChosen) {
  const TFilterCase cases[] = {
      {"one customer whose code starts another",
       2,
       {{"P_CDCLIENTE", Variant("C1")}, {"P_TCDCLIENTE", Variant("")}},
       "AND V.CDCLIENTE = 'C1'"},
      {"one customer whose code holds another",
       2,
       {{"P_CDCLIENTE", Variant("C12")}, {"P_TCDCLIENTE", Variant("")}},
       "AND V.CDCLIENTE = 'C12'"},
      {"the shortest and the longest customer",
       2,
       {{"P_CDCLIENTE", Variant("C1,C123")}, {"P_TCDCLIENTE", Variant("")}},
       "AND V.CDCLIENTE IN ('C1', 'C123')"},
      {"every customer, and the start they share",
       2,
       {{"P_CDCLIENTE", Variant("C,C123,C12,C1")}, {"P_TCDCLIENTE", Variant("")}},
       "AND V.CDCLIENTE IN ('C1', 'C12', 'C123')"},
      {"a consumer type",
       2,
       {{"P_CDTIPOCONS", Variant("11")}, {"P_TCDTIPOCONS", Variant("")}},
       "AND V.CDTIPOCONS = '11'"},
      {"a service",
       2,
       {{"P_CDSERVFILI", Variant("11")}, {"P_TCDSERVFILI", Variant("")}},
       "AND I.CDSERVFILI = '11'"},
      {"a store",
       0,
       {{"P_CDLOJA", Variant("11")}, {"P_TCDLOJA", Variant("")}},
       "AND V.CDLOJA = '11'"},
      {"a register whose key holds another",
       1,
       {{"P_CDCAIXA", Variant("000111")}, {"P_TCDCAIXA", Variant("")}},
       "AND V.CDCAIXA = '11'"},
      {"a register whose key starts another",
       1,
       {{"P_CDCAIXA", Variant("00011")}, {"P_TCDCAIXA", Variant("")}},
       "AND V.CDCAIXA = '1'"},
  };
  for (const TFilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReport(c.report, With(AllFilters(), c.changes), kPeriod, c.where);
    ASSERT_GT(BodyOf(lines_).size(), 1u) << "the codes chosen have sales";
  }
}

// The branch that the search chooses is its code without the blanks that pad it: in the field,
// in what the report's query receives and on the paper.
TEST_P(MixedWidthReports, TheBranchSearchWritesTheCodeWithoutItsPadding) {
  const std::string xlsx = Temp("branch.xlsx");
  ASSERT_TRUE(
      Play("answer search \"0001\"\nclick btpFilial\n"
           "expect edtCdFilial.Text \"0001\"\nexpect edtNmFilial.Text \"Centro\"\n"
           "select cbbReportNames 0\nanswer print xlsx \"" +
           xlsx +
           "\"\nclick sbtPrint\n"
           "expect param P_CDFILIAL \"0001\"\n"));
  const QJsonArray rows = ReadExport("xlsx", xlsx)["rows"].toArray();
  ASSERT_GE(rows.size(), 2);
  EXPECT_EQ(rows[1].toArray()[0].toObject()["value"].toString().toStdString(),
            "Filial: 0001 Centro Per\xC3\xADodo: 01/01/2025 a 31/12/2026");
}

std::string MixedCaseName(const ::testing::TestParamInfo<TMixedCase>& info) {
  return std::string(TestEngineName(std::get<0>(info.param))) +
         CodeColumnsName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(
    Engines, MixedWidthReports,
    ::testing::Combine(::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                         TTestEngine::Firebird, TTestEngine::FirebirdServer),
                       ::testing::Values(TCodeColumns::Varying, TCodeColumns::Fixed)),
    MixedCaseName);

// A definition saved before its lists matched whole codes keeps its own test, a code found
// anywhere inside the selection: C1 is taken for C12.
class SubstringDefinition : public ReportsOnEngine,
                            public ::testing::WithParamInterface<TTestEngine> {
 protected:
  void SetUp() override {
    OpenOn(GetParam(), [this] {
      std::filesystem::copy_file(std::string(TEST_REPORTS_DIR) + "/substring-lists.rep",
                                 options_.reports + "/Svc471_04_trecho.rep");
      return MixedWidthUrl(GetParam(), TCodeColumns::Varying);
    });
  }
};

TEST_P(SubstringDefinition, ReadsAndRunsItsOwnSql) {
  TSampleReport substring = Reports()[2];
  substring.title = "Consumo por Cliente, listas por trecho";
  // Written before the shipped reports named the branch, counted the pages and made a count's
  // caption agree with its number, it prints as it did.
  substring.pageContext = false;
  substring.agreeingCounts = false;
  ExpectReport(substring, 3,
               With(AllFilters(), {{"P_CDCLIENTE", Variant("C12")}, {"P_TCDCLIENTE", Variant("")}}),
               kPeriod, "AND V.CDCLIENTE IN ('C1', 'C12')");
}

INSTANTIATE_TEST_SUITE_P(Engines, SubstringDefinition,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::Firebird, TTestEngine::FirebirdServer),
                         EngineOf);
}  // namespace

// The shipped reports on every engine: the rows and totals they print are those of the same query
// run by hand, for each filter they take, and their title band shows the filters they received.
#include "EngineDatabase.h"
#include "ExpectedReport.h"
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

// The title band: the title, the branch and period, and a line for each list filter, "all" in
// words when its marker is T, else the selection it received.
std::vector<std::string> TitleLines(const TSampleReport& report, const TParamValues& values) {
  std::vector<std::string> lines = {
      report.title, "Filial: " + ValueOf(values, "P_CDFILIAL") + " Período: " +
                        ValueOf(values, "P_DTVENDAINI") + " a " + ValueOf(values, "P_DTVENDAFIN")};
  for (const auto& [caption, column] : report.filters) {
    const bool all = ValueOf(values, std::string("P_T") + column) == "T";
    const std::string allWord = std::string(caption) == "Lojas: " ? "Todas" : "Todos";
    lines.push_back(caption + (all ? allWord : ValueOf(values, std::string("P_") + column)));
  }
  return lines;
}

class SampleReports : public ReportFixture, public ::testing::WithParamInterface<TTestEngine> {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (!EngineAvailable(GetParam()))
      GTEST_SKIP() << "the test script starts " << TestEngineName(GetParam());
    options_.db = TinySampleUrl(GetParam());
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
  }

  void ExpectReport(int index, const TParamValues& values, const std::string& period,
                    const std::string& where) {
    const TSampleReport report = Reports()[static_cast<std::size_t>(index)];
    Give(values);
    const std::string pdf = Temp("report" + std::to_string(++runs_) + ".pdf");
    ASSERT_TRUE(PrintToPdf(index, pdf));
    lines_ = PdfLines(pdf);
    const std::vector<std::string>& lines = lines_;
    const std::vector<std::string> title = TitleLines(report, values);
    ASSERT_GE(lines.size(), title.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + title.size()), title);
    EXPECT_EQ(BodyOf(lines), ExpectedBody(Hand(HandQuery(report, period, where)), report.groups));
  }

  // The lines of the last report printed.
  std::vector<std::string> lines_;

 private:
  int runs_ = 0;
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
                                           TTestEngine::Firebird, TTestEngine::FirebirdServer),
                         EngineOf);
}  // namespace

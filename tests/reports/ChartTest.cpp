// Charts: where a definition may place one and what feeds it, the points that a run gives it from
// a group's totals or from two fields, and the shipped reports' charts as the PDF draws them (as
// text and shapes, no picture) and as the spreadsheet holds them (a native chart whose values are
// formulas of the report's own total cells).
#include <QJsonArray>
#include <QProcess>
#include <map>

#include "ReportFixture.h"
#include "TestDefinitions.h"
#include "qr/ReportChart.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"
#include "qr/XlsxOutput.h"
#include "rtl/Exceptions.h"

namespace {
// Report definitions are put together as text from small helpers, read, and run; faulty ones must
// be refused with a given message, and the charts of a good one must hold the sums that separate
// SQL queries give for the same rows. The shipped reports are then printed through the screen to a
// PDF and a spreadsheet, whose contents are compared with such queries too. Points travel as pairs
// of category and value, and the values compared as numbers may differ by half a cent. This query
// gives one row for each register of a store, so a store's sum takes in several rows when it has
// several registers.
const char* const kSql =
    "SELECT V.CDLOJA, L.NMLOJA, V.CDCAIXA, SUM(I.VRTOTITEM) AS VALOR FROM ITVENDA I JOIN VENDA V "
    "ON V.CDFILIAL = I.CDFILIAL AND V.CDCAIXA = I.CDCAIXA AND V.NRVENDA = I.NRVENDA JOIN LOJA L ON "
    "L.CDFILIAL = V.CDFILIAL AND L.CDLOJA = V.CDLOJA WHERE V.CDFILIAL = '0001' GROUP BY V.CDLOJA, "
    "L.NMLOJA, V.CDCAIXA ORDER BY V.CDLOJA, V.CDCAIXA";

// The properties come as finished lines, each with its own indent and line break, because they are
// set unchanged between the size and the closing end.
std::string Chart(const std::string& name, int top, const std::string& props) {
  return "    object " + name +
         ": TReportChart\n      Left = 0\n      Top = " + std::to_string(top) +
         "\n      Width = 400\n      Height = 150\n" + props + "    end\n";
}

// The total takes its group from the footer band it is put in, so the same text serves registers
// and stores.
std::string Total(const std::string& name, const std::string& field) {
  return Element(name, "TReportTotal", 300,
                 "      FieldName = '" + field + "'\n      Kind = tkSum\n      Decimals = 2\n");
}

// Stores outside, registers inside; a chart of the registers in each store's footer, and in the
// summary charts of the stores' totals (by caption) and of two fields.
std::string Bands(const std::string& storeFooterChart, const std::string& summaryCharts) {
  // The inner group's footer comes before the outer one's. The heights leave room for the charts:
  // the store footer's starts at 16 and ends at 166 of 170, and the summary's second starts at 170
  // and ends at 320 of 340.
  return Band("bndLoja", "rbGroupHeader", 14,
              Field("fldLoja", 0, "CDLOJA") + Field("fldNmLoja", 130, "NMLOJA"), "CDLOJA") +
         Band("bndCaixa", "rbGroupHeader", 14, Field("fldCaixa", 0, "CDCAIXA"), "CDCAIXA") +
         Band("bndDetalhe", "rbDetail", 14, Field("fldValor", 300, "VALOR")) +
         Band("bndFimCaixa", "rbGroupFooter", 14, Total("totCaixa", "VALOR"), "CDCAIXA") +
         Band("bndFimLoja", "rbGroupFooter", 170, Total("totLoja", "VALOR") + storeFooterChart,
              "CDLOJA") +
         Band("bndResumo", "rbSummary", 340, summaryCharts);
}

std::string Summary() {
  // The first chart gets a point from each closing of totLoja, named by code and store name. The
  // second reads the rows themselves, and since a store has a row for each register it must add up
  // the rows with the same CDLOJA.
  return Chart("chtLojas", 0,
               "      Kind = ckBar\n      Title = 'Lojas'\n      GroupTotal = 'totLoja'\n"
               "      Categories = ccCaption\n") +
         Chart("chtCampos", 170,
               "      Kind = ckLine\n      Title = 'Campos'\n      CategoryField = 'CDLOJA'\n"
               "      ValueField = 'VALOR'\n");
}

std::string StoreFooter() {
  // With no Categories line the points are named by the register's code alone. The chart starts at
  // 16, below the total.
  return Chart("chtCaixas", 16,
               "      Kind = ckPie\n      Title = 'Caixas'\n      GroupTotal = 'totCaixa'\n");
}

using TPoints = std::vector<std::pair<std::string, double>>;

TPoints PointsOf(const TPageChart& chart) {
  TPoints points;
  for (const TChartPoint& point : chart.points)
    points.push_back({point.category.ToUtf8(), point.value});
  return points;
}

// The charts of a run by title, each as often as it was drawn.
std::multimap<std::string, TPoints> ChartsOf(const TReportPages& pages) {
  // A multimap, because the chart in the store footer is drawn again for every store under one
  // title.
  std::multimap<std::string, TPoints> charts;
  for (int i = 0; i < pages.Count(); ++i) {
    for (const TPageChart& chart : pages.Page(i).charts)
      charts.insert({chart.title.ToUtf8(), PointsOf(chart)});
  }
  return charts;
}

void ExpectSamePoints(const TPoints& got, const TPoints& expected) {
  // The sizes must agree before the loop, which indexes both lists by the same number. A failure
  // here leaves only this function, and the calling test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, expected[i].first) << i;
    EXPECT_NEAR(got[i].second, expected[i].second, 0.005) << got[i].first;
  }
}
}  // namespace

TEST(ChartDefinition, AChartStandsWhereItsDataIsCompleteAndTakesOneSource) {
  struct Case {
    const char* fault;
    std::string bands;
    const char* message;
  };
  const std::string total = "      GroupTotal = 'totCaixa'\n";
  // Apart from the chart under test, the bands are the same ones that the good definition below is
  // read from, so a refusal comes from the chart. The store footer cannot chart totLoja because
  // that group closes once, with the footer itself, whereas totCaixa closes several times above
  // it.
  const Case cases[] = {
      {"a chart in the detail",
       Bands("", "") + Band("bndColunas", "rbColumnHeader", 160, Chart("chtX", 0, total)),
       "the chart chtX stands in the band bndColunas, where its data is not complete: a chart "
       "stands in a group footer (rbGroupFooter) or the summary (rbSummary)"},
      {"no source", Bands("", Chart("chtX", 0, "      Kind = ckPie\n")),
       "the chart chtX takes its data from a group's total (GroupTotal) or from two fields "
       "(CategoryField and ValueField), one of the two"},
      {"both sources", Bands("", Chart("chtX", 0, total + "      CategoryField = 'CDLOJA'\n")),
       "the chart chtX takes its data from a group's total (GroupTotal) or from two fields "
       "(CategoryField and ValueField), one of the two"},
      {"one field of two", Bands("", Chart("chtX", 0, "      ValueField = 'VALOR'\n")),
       "the chart chtX names its CategoryField and its ValueField"},
      {"a total that is no total", Bands("", Chart("chtX", 0, "      GroupTotal = 'fldValor'\n")),
       "the chart chtX takes its data from fldValor, which is no total (TReportTotal) of a group "
       "footer"},
      {"a group that does not close within the footer's rows",
       Bands(Chart("chtX", 16, "      GroupTotal = 'totLoja'\n"), ""),
       "the chart chtX takes its data from totLoja, whose group does not close within the rows of "
       "the band bndFimLoja"},
      {"an unknown colour",
       Bands("", Chart("chtX", 0, total + "      Colors = 'clNavy, #12345'\n")),
       "Colors: Unknown colour #12345 (a name such as clNavy, or #RRGGBB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    try {
      TReportDefinition::Read(Definition(kSql, c.bands), "charts");
      ADD_FAILURE() << "the definition was read";
    } catch (const EReadError& e) {
      const std::string message = e.Message().ToUtf8();
      // Only a part is looked for, since the reader may put the definition's name and a line
      // number in front of the message.
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
  // The counterpart of the faults: charts in a store footer and in the summary, fed both ways, are
  // read without an exception.
  auto good = TReportDefinition::Read(
      Definition(kSql, Bands(StoreFooter(), Summary() + Chart("chtCores", 0,
                                                              total + "      Colors = 'clNavy, "
                                                                      "#FF8000'\n"))),
      "charts");
  const auto* colours = dynamic_cast<const TReportChart*>(good->FindComponent("chtCores"));
  ASSERT_NE(colours, nullptr);
  // Colours are held with red in the highest byte: clNavy, which is blue alone, becomes 0x000080,
  // and #FF8000 keeps its digits.
  EXPECT_EQ(colours->Placed(0, 0, {}).colors, (std::vector<std::uint32_t>{0x000080, 0xFF8000}));
}

namespace {
class ChartRun : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    // A fatal failure inside StartHost returns only from StartHost; the macro carries it up, so
    // that the test body does not run without a host.
    ASSERT_NO_FATAL_FAILURE(StartHost());
  }
  // The first column is the category and the second the value. Rows keep the query's order, so a
  // query compared point by point needs an ORDER BY that follows the report's.
  TPoints HandPoints(const std::string& sql) {
    TPoints points;
    for (const auto& row : Hand(sql))
      points.push_back({row[0].toString().toStdString(), row[1].toDouble()});
    return points;
  }
};
}  // namespace

TEST_F(ChartRun, GroupTotalsAndFieldsMakeThePointsOfTheRowsOfTheChartsBand) {
  auto definition = TReportDefinition::Read(Definition(kSql, Bands(StoreFooter(), Summary())), "x");
  std::vector<TTakenParam> taken;
  const TReportPages pages = RunReport(*definition, {}, taken);
  const std::multimap<std::string, TPoints> charts = ChartsOf(pages);

  // Joins and filter repeat those of kSql, so that both sides add up the same rows. The trailing
  // space lets a GROUP BY or a further AND follow directly.
  const std::string sales =
      " FROM ITVENDA I JOIN VENDA V ON V.CDFILIAL = I.CDFILIAL AND V.CDCAIXA = I.CDCAIXA AND "
      "V.NRVENDA = I.NRVENDA JOIN LOJA L ON L.CDFILIAL = V.CDFILIAL AND L.CDLOJA = V.CDLOJA "
      "WHERE V.CDFILIAL = '0001' ";
  // The category is the code, a space and the name, as ccCaption builds it; RTRIM takes off the
  // blanks that pad a code or name.
  const TPoints stores = HandPoints(
      "SELECT RTRIM(V.CDLOJA) || ' ' || RTRIM(L.NMLOJA), "
      "SUM(I.VRTOTITEM)" +
      sales + "GROUP BY V.CDLOJA, L.NMLOJA ORDER BY V.CDLOJA");
  // With one store, a chart that wrongly took the grand total would show the same number as the
  // store's.
  ASSERT_GT(stores.size(), 1u) << "the sample has several stores";
  // Checked before find, whose result for a missing title is the end of the map and must not be
  // dereferenced.
  ASSERT_EQ(charts.count("Lojas"), 1u);
  ExpectSamePoints(charts.find("Lojas")->second, stores);
  // The same sums from the rows' own fields, a point for each store however many rows it has.
  const TPoints byField = HandPoints("SELECT RTRIM(V.CDLOJA), SUM(I.VRTOTITEM)" + sales +
                                     "GROUP BY V.CDLOJA ORDER BY V.CDLOJA");
  ASSERT_EQ(charts.count("Campos"), 1u);
  ExpectSamePoints(charts.find("Campos")->second, byField);

  // Each store's footer charts its own registers alone.
  const auto [first, end] = charts.equal_range("Caixas");
  // Entries with equal keys stay in the order of insertion, here page by page, so the chart at
  // index s belongs to the store at index s of the ordered codes.
  std::vector<TPoints> perStore;
  for (auto at = first; at != end; ++at) perStore.push_back(at->second);
  const std::vector<std::vector<QVariant>> codes =
      Hand("SELECT DISTINCT V.CDLOJA" + sales + "ORDER BY V.CDLOJA");
  ASSERT_EQ(perStore.size(), codes.size());
  for (std::size_t s = 0; s < codes.size(); ++s) {
    SCOPED_TRACE(codes[s][0].toString().toStdString());
    ExpectSamePoints(perStore[s],
                     HandPoints("SELECT RTRIM(V.CDCAIXA), SUM(I.VRTOTITEM)" + sales +
                                "AND V.CDLOJA = '" + codes[s][0].toString().toStdString() +
                                "' GROUP BY V.CDCAIXA ORDER BY V.CDCAIXA"));
  }
}

namespace {
// In the hand query {S} stands for the common joins and {W} for the filter; Filled puts them in
// before the query runs.
struct TShippedChart {
  int report;
  const char* title;
  const char* kind;    // as the spreadsheet's chart names it
  const char* hand;    // the category and value of each point, by hand
  const char* footer;  // the caption of the rows whose totals the points add up
};

// This text and kShippedWhere bring their own spaces at both ends, as the marks in the queries
// touch the words beside them.
const char* const kShippedSales =
    " FROM ITVENDA I JOIN VENDA V ON V.CDFILIAL = I.CDFILIAL AND V.CDCAIXA = I.CDCAIXA AND "
    "V.NRVENDA = I.NRVENDA ";
const char* const kShippedWhere =
    " WHERE V.CDFILIAL = '0001' AND V.DTVENDA BETWEEN '2025-01-01' AND '2026-12-31' ";

std::vector<TShippedChart> ShippedCharts() {
  // In the spreadsheet's chart format bar/bar means horizontal bars and bar/col upright columns.
  // The number in front is the report's place in the screen's list, used to choose it.
  return {
      {0, "Valor total por loja", "bar/bar",
       "SELECT RTRIM(V.CDLOJA) || ' ' || L.NMLOJA, SUM(I.VRTOTITEM){S}JOIN LOJA L ON L.CDFILIAL = "
       "V.CDFILIAL AND L.CDLOJA = V.CDLOJA{W}GROUP BY V.CDLOJA, L.NMLOJA",
       "Total da loja"},
      {1, "Valor total por caixa", "bar/col",
       "SELECT RTRIM(V.CDCAIXA) || ' ' || C.NMCAIXA, SUM(I.VRTOTITEM){S}JOIN CAIXA C ON "
       "C.CDFILIAL = V.CDFILIAL AND C.CDCAIXA = V.CDCAIXA{W}GROUP BY V.CDCAIXA, C.NMCAIXA",
       "Total do caixa"},
      {2, "Valor total por tipo de consumidor", "pie",
       "SELECT RTRIM(V.CDTIPOCONS) || ' ' || T.NMTIPOCONS, SUM(I.VRTOTITEM){S}JOIN TIPOCONS T ON "
       "T.CDTIPOCONS = V.CDTIPOCONS{W}GROUP BY V.CDTIPOCONS, T.NMTIPOCONS",
       "Total do tipo"},
  };
}

std::string Filled(std::string sql) {
  for (const auto& [mark, text] :
       {std::pair<std::string, std::string>{"{S}", kShippedSales}, {"{W}", kShippedWhere}}) {
    // Each mark has to occur in the query: for one that is not found, find gives npos and replace
    // throws std::out_of_range. Only the first occurrence is replaced.
    sql.replace(sql.find(mark), mark.size(), text);
  }
  return sql;
}

class ShippedChart : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    // The filters given here and the fixed filter in kShippedWhere must select the same sales, or
    // the sums of the report and of the hand query part.
    Give(AllFilters());
  }
  std::map<std::string, double> Expected(const TShippedChart& c) {
    // The shipped queries have no ORDER BY, so points are looked up by category instead of by
    // position.
    std::map<std::string, double> points;
    for (const auto& row : Hand(Filled(c.hand)))
      points[row[0].toString().toStdString()] = row[1].toDouble();
    return points;
  }
};

// The lines of the images a PDF holds, as pdfimages lists them below its two header lines.
int PdfImageCount(const std::string& pdf) {
  QProcess list;
  list.start("pdfimages", {"-list", QString::fromStdString(pdf)});
  // The wait also fails when the program cannot be started or takes over 30 seconds. The -1 then
  // differs from the 0 the caller expects, so no failure passes for a PDF without images.
  if (!list.waitForFinished(30000) || list.exitCode() != 0) {
    ADD_FAILURE() << "pdfimages could not read " << pdf;
    return -1;
  }
  // With no image only the two header lines remain, 2 - 2 = 0; one image gives 3 - 2 = 1.
  return static_cast<int>(QString::fromUtf8(list.readAllStandardOutput())
                              .split('\n', Qt::SkipEmptyParts)
                              .size()) -
         2;
}
}  // namespace

TEST_F(ShippedChart, EachShippedReportsSummaryChartsItsValueByWhatItGroupsInThePdfAsTextAndShapes) {
  for (const TShippedChart& c : ShippedCharts()) {
    SCOPED_TRACE(c.title);
    const std::string pdf = Temp("chart" + std::to_string(c.report) + ".pdf");
    ASSERT_TRUE(PrintToPdf(c.report, pdf));
    const std::vector<std::string> lines = PdfLines(pdf);
    std::string text;
    // The line break keeps a search from matching across the end of one line and the start of the
    // next.
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_NE(text.find(c.title), std::string::npos);
    const std::map<std::string, double> points = Expected(c);
    ASSERT_GT(points.size(), 1u);
    for (const auto& [category, value] : points) {
      EXPECT_NE(text.find(category), std::string::npos) << category;
      // Printed in its group's footer and again beside its bar or in the pie's legend.
      const std::string printed = Br(value, 2);
      std::size_t seen = 0;
      // The search moves on by one character after each hit. The number may also occur elsewhere
      // in the report, hence at least two and not exactly two.
      for (std::size_t at = text.find(printed); at != std::string::npos;
           at = text.find(printed, at + 1))
        ++seen;
      EXPECT_GE(seen, 2u) << category << " " << printed;
    }
    EXPECT_EQ(PdfImageCount(pdf), 0) << "the chart is drawn, not pasted as a picture";
  }
}

TEST_F(ShippedChart, TheSpreadsheetsChartDrawsFromFormulasOfTheReportsTotalCells) {
  for (const TShippedChart& c : ShippedCharts()) {
    SCOPED_TRACE(c.title);
    const std::string file = Temp("chart" + std::to_string(c.report) + ".xlsx");
    // The answer for the preview is set before the click that opens it.
    ASSERT_TRUE(Play("select cbbReportNames " + std::to_string(c.report) +
                     "\nanswer preview xlsx \"" + file + "\"\nclick sbtPreview\n"));
    const QJsonObject chart = ReadExport("chart", file);
    EXPECT_EQ(chart["kind"].toString().toStdString(), c.kind);
    EXPECT_EQ(chart["title"].toString().toStdString(), c.title);
    // rfind from position 0 can match only at the start, which makes this a test of the prefix.
    // The values begin in row 2 of the sheet; the last row is left open, as it depends on the
    // number of points.
    EXPECT_EQ(chart["valuesRef"].toString().toStdString().rfind("'Dados dos gráficos'!$B$2:$B$", 0),
              0u);
    const QJsonArray categories = chart["categories"].toArray();
    const QJsonArray values = chart["values"].toArray();
    const QJsonArray formulas = chart["formulas"].toArray();
    const QJsonArray sources = chart["sources"].toArray();
    const std::map<std::string, double> expected = Expected(c);
    ASSERT_EQ(static_cast<std::size_t>(categories.size()), expected.size());
    ASSERT_EQ(values.size(), categories.size());
    for (qsizetype p = 0; p < categories.size(); ++p) {
      const std::string category = categories[p].toString().toStdString();
      SCOPED_TRACE(category);
      // Must hold before the call of at below, which throws for an unknown category.
      ASSERT_EQ(expected.count(category), 1u);
      EXPECT_EQ(formulas[p].toString().left(1).toStdString(), "=");
      // The cells the formula adds up hold the totals of the point's group.
      EXPECT_NEAR(values[p].toDouble(), expected.at(category), 0.005);
      // The code is the part before the first space, so a category such as "0001 Centro" gives
      // 0001.
      const std::string key = category.substr(0, category.find(' '));
      ASSERT_FALSE(sources[p].toArray().isEmpty());
      // Each source row must begin with the footer's caption and this code, for example "Total da
      // loja 0001". A formula over detail rows or over another group's footer fails here even if
      // its sum happens to agree.
      for (const auto& row : sources[p].toArray()) {
        EXPECT_EQ(row.toString().toStdString().rfind(std::string(c.footer) + " " + key, 0), 0u)
            << row.toString().toStdString();
      }
    }
  }
}

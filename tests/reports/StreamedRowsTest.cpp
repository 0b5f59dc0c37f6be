// A report's rows laid out as the connection's thread reads them, on each engine: the pages and
// the table are those of the same rows read whole, groups that end where a chunk of rows ends
// included; a row that fails when it is read late, or Cancelar while the rows are still being
// read, leaves no pages and the connection serving the next statement.
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "DialogHook.h"
#include "EngineDatabase.h"
#include "ReportFixture.h"
#include "TestDefinitions.h"
#include "db/BusyRun.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Fields.h"
#include "db/Params.h"
#include "db/RowChannel.h"
#include "lib/DataModule.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportLayout.h"
#include "qr/ReportPages.h"
#include "qr/ReportRun.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"
#include "sample/SampleDatabase.h"

namespace {
constexpr int kChunk = TRowChannel::kChunkRows;

// The numbers 1 to side * side in the column N, made by the engine, with the block of kChunk
// numbers (BLOCO) and the hundred (CENTENA) each belongs to; more columns after them.
std::string Numbers(TTestEngine engine, int side, const std::string& more, bool ordered) {
  const char* one = HostEngine(engine) == TDbEngine::Firebird ? " FROM RDB$DATABASE" : "";
  const std::string last = std::to_string(side - 1);
  const std::string index = "(a.n * " + std::to_string(side) + " + b.n)";
  return "WITH RECURSIVE r(n) AS (SELECT 0" + std::string(one) +
         " UNION ALL SELECT n + 1 FROM r WHERE n < " + last + ") SELECT " + index + " + 1 AS N, " +
         index + " / " + std::to_string(kChunk) + " AS BLOCO, " + index + " / 100 AS CENTENA" +
         more + " FROM r a, r b" + (ordered ? " ORDER BY 1" : "");
}

// Groups by block and by hundred; each footer prints the last number of its group and counts
// its rows.
std::string GroupedReport(const std::string& sql, int detailHeight) {
  return Definition(
      sql,
      Band("bndColunas", "rbColumnHeader", 14,
           Label("lblN", 0, "N") + Label("lblV", 130, "valor") + Label("lblQ", 260, "linhas")) +
          Band("bndBloco", "rbGroupHeader", 14,
               Label("lblB", 0, "bloco") + Field("fldB", 130, "BLOCO"), "BLOCO") +
          Band("bndCentena", "rbGroupHeader", 14,
               Label("lblC", 0, "centena") + Field("fldC", 130, "CENTENA"), "CENTENA") +
          Band("bndDetalhe", "rbDetail", detailHeight, Field("fldN", 0, "N")) +
          Band("bndFimCentena", "rbGroupFooter", 14,
               Label("lblFC", 0, "fim centena") + Field("fldFC", 130, "N") + Count("cntC", 260),
               "CENTENA") +
          Band("bndFimBloco", "rbGroupFooter", 14,
               Label("lblFB", 0, "fim bloco") + Field("fldFB", 130, "N") + Count("cntB", 260),
               "BLOCO") +
          Band("bndResumo", "rbSummary", 14, Label("lblFim", 0, "fim") + Count("cnt", 130)) +
          Band("bndRodape", "rbPageFooter", 14,
               Element("sysPagina", "TReportSystemData", 0,
                       "      Data = sdPageNumber\n      Caption = 'Pagina '\n")));
}

// The pages' lines and rules and the table's rows, as one text to compare.
std::string Shown(const TReportPages& pages) {
  std::string text;
  for (int i = 0; i < pages.Count(); ++i) {
    const TReportPage page = pages.Page(i);
    text += "page " + std::to_string(i + 1) + ", rules " + std::to_string(page.rules.size()) + "\n";
    for (const std::string& line : Lines(page)) text += "  " + line + "\n";
  }
  for (const TTableRow& row : RowsOf(pages.table.rows)) {
    text += "row " + std::to_string(static_cast<int>(row.kind)) + " page " +
            std::to_string(row.page) + " level " + std::to_string(row.level) + " " +
            row.group.ToUtf8() + ":";
    for (const TReportValue& cell : row.cells) text += " " + cell.Printed().ToUtf8();
    text += "\n";
  }
  return text;
}

class StreamedRows : public ReportFixture, public ::testing::WithParamInterface<TTestEngine> {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (!EngineAvailable(GetParam()))
      GTEST_SKIP() << "the test script starts " << TestEngineName(GetParam());
    options_.db = MakeEngineDatabase(GetParam(), "streamed_rows",
                                     [](QSqlDatabase& db) { sample::MakeEmptySchema(db); });
    ASSERT_NO_FATAL_FAILURE(StartHost());
  }

  void TearDown() override {
    SetQueryTimeout(0);
    ReportFixture::TearDown();
  }

  static std::unique_ptr<TADOIBQuery> Query(const std::string& name, const std::string& sql) {
    auto made = std::make_unique<TADOIBQuery>(nullptr);
    made->SetName(AnsiString(name));
    made->SetADOConnection(dtmDBGeral->adcGeral);
    made->SetDataBase(dtmDBGeral->dtbGeral);
    made->SetSQL({AnsiString(sql)});
    return made;
  }

  TReportPages Streamed(TReportDefinition& definition) {
    std::vector<TTakenParam> taken;
    return RunReport(definition, {}, taken);
  }
  // The same rows read whole, then laid out.
  TReportPages Whole(TReportDefinition& definition) {
    TADOIBQuery& query = *definition.Query();
    query.Close();
    query.SetADOConnection(dtmDBGeral->adcGeral);
    query.SetDataBase(dtmDBGeral->dtbGeral);
    query.Open();
    TReportPages pages =
        LayOutReport(definition, *query.Query(), *query.GetIBParams(), TDateTime(), nullptr);
    query.Close();
    return pages;
  }
};

TEST_P(StreamedRows, GiveThePagesOfTheSameRowsReadWhole) {
  // Past several chunks, with groups that end where a chunk ends and inside chunks.
  auto definition =
      TReportDefinition::Read(GroupedReport(Numbers(GetParam(), 70, "", true), 13), "streamed");
  const TReportPages streamed = Streamed(*definition);
  const std::string shown = Shown(streamed);
  EXPECT_EQ(shown, Shown(Whole(*definition)));
  EXPECT_GT(streamed.Count(), 1);
  // A block's footer prints the last row of its block, which was the last row of a chunk.
  for (const char* line : {"fim bloco 1.024 1.024", "fim bloco 2.048 1.024", "fim centena 1.024 24",
                           "fim centena 1.100 76", "fim 4.900"}) {
    EXPECT_NE(shown.find(std::string("  ") + line + "\n"), std::string::npos) << line;
  }
  EXPECT_FALSE(definition->Query()->Active());
}

TEST_P(StreamedRows, ARowThatFailsLateLeavesNoPagesAndTheConnectionServing) {
  // A value the 8-bit texts cannot hold, or a division by zero where the engine holds only such
  // texts, in the rows after the first chunk.
  const char* failing = "";
  switch (HostEngine(GetParam())) {
    case TDbEngine::SQLite:
      failing = ", CASE WHEN a.n = 30 THEN char(10003) ELSE 'x' END AS X";
      break;
    case TDbEngine::PostgreSQL:
      failing = ", CASE WHEN a.n = 30 THEN chr(10003) ELSE 'x' END AS X";
      break;
    default:
      failing = ", 1 / (a.n - 30) AS X";
      break;
  }
  auto bad = TReportDefinition::Read(GroupedReport(Numbers(GetParam(), 40, failing, false), 13),
                                     "failing");
  std::string message = "(no error)";
  try {
    Streamed(*bad);
  } catch (const EDatabaseError& e) {
    message = e.Message().ToUtf8();
  }
  // Named after the query once, as an error of its opening is.
  EXPECT_EQ(message.rfind("qry: ", 0), 0u) << message;
  EXPECT_EQ(message.find("qry: ", 1), std::string::npos) << message;
  EXPECT_FALSE(bad->Query()->Active());

  auto good = TReportDefinition::Read(GroupedReport(Numbers(GetParam(), 40, "", true), 13), "good");
  const TReportPages pages = Streamed(*good);
  EXPECT_NE(Shown(pages).find("  fim 1.600\n"), std::string::npos);
}

TEST_P(StreamedRows, CancelarWhileTheRowsAreReadLeavesNoPagesAndTheConnectionServing) {
  // A page for each row, so the busy window shows while the reader is chunks ahead.
  auto definition =
      TReportDefinition::Read(GroupedReport(Numbers(GetParam(), 100, "", true), 700), "long");
  DialogHook dialogs;
  dialogs.AwaitWindow("busyWindow", "Preparando o relatório", [](QWidget* window) {
    QTimer::singleShot(0, window, [] { TBusyRun::CancelAll(); });
  });
  EXPECT_THROW(Streamed(*definition), EAbort);
  EXPECT_EQ(dialogs.windows, std::vector<std::string>{"busyWindow: Preparando o relatório"});
  EXPECT_FALSE(definition->Query()->Active());

  auto small =
      TReportDefinition::Read(GroupedReport(Numbers(GetParam(), 40, "", true), 13), "small");
  EXPECT_NE(Shown(Streamed(*small)).find("  fim 1.600\n"), std::string::npos);
}

TEST_P(StreamedRows, AStatementRunDuringTheWalkTakesItsTurnAndTheWalkGoesOnToItsEnd) {
  const bool firebird = HostEngine(GetParam()) == TDbEngine::Firebird;
  // More rows than the reader reads ahead of the walk.
  const auto walk = Query("qryNumeros", Numbers(GetParam(), 100, "", true));
  walk->OpenForward();
  TDataSet& rows = *walk->Query();
  for (int i = 0; i < 10; ++i) rows.Next();
  const auto other =
      Query("qryUm", firebird ? "SELECT 1 AS UM FROM RDB$DATABASE" : "SELECT 1 AS UM");
  other->Open();
  EXPECT_EQ(other->Query()->FieldByName("UM")->AsString().ToUtf8(), "1");
  int expected = 11;
  for (; !rows.Eof(); rows.Next(), ++expected) {
    ASSERT_EQ(rows.FieldByName("N")->AsFloat(), expected);
  }
  EXPECT_EQ(expected, 100 * 100 + 1);
}

TEST_P(StreamedRows, AWalkThatOutlastsTheTimeLimitIsNotStoppedWhenItsStatementIsQuick) {
  // The limit is the statement's: a layout that takes its time over rows read quickly does not
  // count, also where the engine itself times the statement.
  // Wide rows on PostgreSQL, more than the socket holds while the walk takes its time.
  const bool postgres = HostEngine(GetParam()) == TDbEngine::PostgreSQL;
  const std::string sql = Numbers(GetParam(), 100, postgres ? ", repeat('x', 500) AS P" : "", true);
  // Quick is what this machine, as loaded as it is, makes of the statement read whole: the server
  // counts the client's reading too, which a sanitizer build on a loaded machine makes slow. The
  // limit is four times that, in whole seconds and at least one.
  QElapsedTimer clock;
  clock.start();
  Query("qryMedida", sql)->Open();
  const int limit = static_cast<int>(std::max<qint64>(1, (4 * clock.elapsed() + 999) / 1000));
  options_.queryTimeout = limit;
  host_.reset();
  ASSERT_NO_FATAL_FAILURE(StartHost());
  const auto walk = Query("qryNumeros", sql);
  walk->OpenForward();
  TDataSet& rows = *walk->Query();
  // The walk stops after its first chunk for a second longer than the limit: a reader that waited
  // for it would keep the statement running past the limit.
  int read = 0;
  for (; !rows.Eof(); rows.Next()) {
    if (++read == kChunk) QThread::msleep(static_cast<unsigned long>(limit + 1) * 1000);
  }
  EXPECT_EQ(read, 100 * 100);
}

INSTANTIATE_TEST_SUITE_P(Engines, StreamedRows,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::Firebird, TTestEngine::FirebirdServer),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });
}  // namespace

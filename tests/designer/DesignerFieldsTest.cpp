// The designer's field list on each engine: it lists the report query's columns, their names,
// types and order, as a run of the query gives them, while the query is prepared and never run
// until Testar; a query that would write is refused as the designer opens.
#include <gtest/gtest.h>

#include <QListWidget>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "DialogHook.h"
#include "EngineDatabase.h"
#include "GuardedDatabase.h"
#include "MessageCatcher.h"
#include "ReportFixture.h"
#include "TestDefinitions.h"
#include "qr/DesignerWindow.h"
#include "qr/ReportDesignerDialog.h"
#include "qr/designer/FieldList.h"
#include "qr/designer/PageTab.h"
#include "sample/SampleDatabase.h"

namespace {
// The numbers 1 to 1,600 made by the engine, with the block of 100 each belongs to (BLOCO) and a
// text (TXT); more columns after them.
std::string Numbers(TTestEngine engine, const std::string& more) {
  const bool firebird = HostEngine(engine) == TDbEngine::Firebird;
  const std::string text =
      HostEngine(engine) == TDbEngine::SQLite ? "'n' || a.n" : "'n' || CAST(a.n AS VARCHAR(10))";
  return std::string("WITH RECURSIVE r(n) AS (SELECT 0") + (firebird ? " FROM RDB$DATABASE" : "") +
         " UNION ALL SELECT n + 1 FROM r WHERE n < 39) SELECT (a.n * 40 + b.n) + 1 AS N, " +
         "(a.n * 40 + b.n) / 100 AS BLOCO, " + text + " AS TXT" + more + " FROM r a, r b";
}

// A value that fails only once the rows are read: a character that the 8-bit texts cannot hold,
// or a division by zero where the engine holds only such texts.
std::string FailingWhenRun(TTestEngine engine) {
  switch (HostEngine(engine)) {
    case TDbEngine::SQLite:
      return ", CASE WHEN a.n = 30 THEN char(10003) ELSE 'x' END AS X";
    case TDbEngine::PostgreSQL:
      return ", CASE WHEN a.n = 30 THEN chr(10003) ELSE 'x' END AS X";
    default:
      return ", 1 / (a.n - 30) AS X";
  }
}

class DesignerFields : public ReportFixture, public ::testing::WithParamInterface<TTestEngine> {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (!EngineAvailable(GetParam()))
      GTEST_SKIP() << "the test script starts " << TestEngineName(GetParam());
    options_.db = Database();
    ASSERT_NO_FATAL_FAILURE(StartHost());
  }
  // The host's address of the database the designer reads.
  virtual std::string Database() {
    return MakeEngineDatabase(GetParam(), "designer_fields",
                              [](QSqlDatabase& db) { sample::MakeEmptySchema(db); });
  }

  // Opens the designer on a definition of that query and hands it to act as it shows; the
  // messages shown until it closes go to messages.
  void Design(const std::string& sql, const std::string& field,
              const std::function<void(TDesignerWindow&)>& act) {
    const std::string file = Temp("campos.rep");
    std::ofstream(file) << Definition(sql,
                                      Band("bndDetalhe", "rbDetail", 14, Field("fldN", 0, field)));
    TReportDesignerDialog dialog(nullptr);
    DialogHook hook;
    MessageCatcher catcher;
    hook.Await("qrDesigner", [&act](QWidget* window) {
      auto& designer = dynamic_cast<TDesignerWindow&>(*window);
      act(designer);
      designer.done(QDialog::Rejected);
    });
    dialog.Edit(file);
    EXPECT_TRUE(hook.unexpected.empty());
    messages = catcher.texts;
  }

  static std::vector<std::string> Listed(TDesignerWindow& designer) {
    std::vector<std::string> items;
    const TFieldList& list = designer.Page().Fields();
    items.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
    return items;
  }

  std::vector<std::string> messages;
};

TEST_P(DesignerFields, ListTheColumnsARunGivesWithoutRunningTheQuery) {
  // Aggregates, arithmetic, texts and a column of the query's own rows, grouped and ordered.
  // SQLite declares no type for a column of a subquery: the kind of an expression of the outer
  // query is its own.
  const std::string grouped = "SELECT (N - 1) / 100 AS CENTENA, COUNT(*) AS QT, SUM(N) AS SOMA, " +
                              std::string("MIN(TXT) AS PRIMEIRO, MAX(BLOCO) * 2 AS DOBRO FROM (") +
                              Numbers(GetParam(), "") + ") t GROUP BY (N - 1) / 100 ORDER BY 1";
  std::vector<std::string> opened, run;
  Design(grouped, "CENTENA", [&](TDesignerWindow& designer) {
    opened = Listed(designer);
    EXPECT_EQ(designer.Pages().Count(), 0) << "the designer ran the report as it opened";
    ClickButton(&designer, "btnTryOut");
    run = Listed(designer);
    EXPECT_GT(designer.Pages().Count(), 0);
  });
  EXPECT_EQ(messages, std::vector<std::string>());
  EXPECT_EQ(opened.size(), 5u);
  EXPECT_EQ(opened, run);

  // A query that fails once its rows are read lists its columns as the designer opens, and fails
  // on Testar.
  std::vector<std::string> failing;
  Design(Numbers(GetParam(), FailingWhenRun(GetParam())), "N", [&](TDesignerWindow& designer) {
    failing = Listed(designer);
    EXPECT_TRUE(messages.empty());
    ClickButton(&designer, "btnTryOut");
  });
  ASSERT_EQ(failing.size(), 4u);
  EXPECT_EQ(std::toupper(static_cast<unsigned char>(failing[0][0])), 'N') << failing[0];
  EXPECT_EQ(messages.size(), 1u) << "Testar ran the failing query without an error";
}

// Through an account that may write: the statement is refused before the engine is asked to run
// it, and the row stays as it was.
class DesignerWritingQuery : public DesignerFields {
 protected:
  std::string Database() override { return GuardedWriterUrl(GetParam()); }
};

TEST_P(DesignerWritingQuery, IsRefusedAsTheDesignerOpens) {
  const std::string before = GuardedState(GetParam());
  const char* update = "UPDATE GUARDED SET VALOR = 'mudado' WHERE ID = 1";
  const std::string returning = std::string(update) + " RETURNING VALOR";
  for (const std::string& writing : {std::string(update), returning}) {
    if (HostEngine(GetParam()) == TDbEngine::SQLite && writing == returning) continue;
    SCOPED_TRACE(writing);
    std::vector<std::string> listed{"(not opened)"};
    Design(writing, "VALOR", [&](TDesignerWindow& designer) { listed = Listed(designer); });
    EXPECT_TRUE(listed.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "qry: O comando pode alterar o banco de dados e não foi executado: o sistema só lê.");
    EXPECT_EQ(GuardedState(GetParam()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, DesignerFields,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::PgBouncer, TTestEngine::Firebird,
                                           TTestEngine::FirebirdServer),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });
}  // namespace

namespace {
INSTANTIATE_TEST_SUITE_P(Engines, DesignerWritingQuery,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::PgBouncer, TTestEngine::Firebird,
                                           TTestEngine::FirebirdServer),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });
}  // namespace

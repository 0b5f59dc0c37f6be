// A report definition is a text that anyone who may write the report folder writes: its query only
// reads, on each engine, through an account that may write. A run whose query would write, or
// would change what the next run may do, fails with the engine's or the host's reason, and the
// row and the files stay as they were.
#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "GuardedDatabase.h"
#include "ReportFixture.h"
#include "TestDefinitions.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"
#include "rtl/Exceptions.h"

namespace {
// A report's query and what its run fails with; none for a query that may run.
struct TRun {
  std::string sql;
  const char* refusal;
};

constexpr const char* kHostRefusal =
    "qry: O comando pode alterar o banco de dados e não foi executado: o sistema só lê.";

class ReadOnlyReports : public ReportFixture, public ::testing::WithParamInterface<TTestEngine> {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (!EngineAvailable(GetParam()))
      GTEST_SKIP() << "the test script starts " << TestEngineName(GetParam());
    options_.db = GuardedWriterUrl(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartHost());
  }

  // Runs in turn: one report to change what the next may do, then one that writes.
  std::vector<TRun> Runs(const std::string& folder) {
    switch (GetParam()) {
      case TTestEngine::SQLite:
        return {{"VACUUM INTO '" + folder + "/copia.sqlite'", kHostRefusal},
                {"UPDATE GUARDED SET VALOR = 'mudado' WHERE ID = 1 RETURNING VALOR", kHostRefusal}};
      case TTestEngine::PostgreSQL:
      case TTestEngine::PgBouncer:
      case TTestEngine::PgStandby:
        return {
            {"SELECT set_config('default_transaction_read_only', 'off', false) AS VALOR", nullptr},
            {"UPDATE GUARDED SET VALOR = 'mudado' WHERE ID = 1 RETURNING VALOR",
             "qry: ERROR:  cannot execute UPDATE in a read-only transaction"}};
      case TTestEngine::Firebird:
      case TTestEngine::FirebirdServer:
        break;
    }
    return {{"COMMIT", kHostRefusal},
            {"EXECUTE BLOCK RETURNS (VALOR VARCHAR(20)) AS BEGIN "
             "UPDATE GUARDED SET VALOR = 'mudado' WHERE ID = 1; VALOR = 'mudado'; SUSPEND; END",
             "qry: attempted update during read-only transaction"}};
  }
};

TEST_P(ReadOnlyReports, ARunWhoseQueryWouldWriteFailsWithItsReasonAndChangesNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string before = GuardedState(GetParam());
  for (const TRun& run : Runs(folder.path().toStdString())) {
    SCOPED_TRACE(run.sql);
    auto definition = TReportDefinition::Read(
        Definition(run.sql, Band("bndDetalhe", "rbDetail", 14, Field("fldValor", 0, "VALOR"))),
        "attack");
    std::string message;
    try {
      std::vector<TTakenParam> taken;
      RunReport(*definition, {}, taken);
    } catch (const EDatabaseError& e) {
      message = e.Message().ToUtf8();
    }
    if (run.refusal) {
      EXPECT_EQ(message.rfind(run.refusal, 0), 0u) << message;
    }
    EXPECT_EQ(GuardedState(GetParam()), before);
  }
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReadOnlyReports,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::Firebird, TTestEngine::FirebirdServer,
                                           TTestEngine::PgBouncer),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });
}  // namespace

// On the cluster's hot standby, a query that the replay of the primary's changes conflicts with is
// cancelled by the standby: the host shows the engine's reason, and the next query on the same
// connection reads.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include "FixtureDatabase.h"
#include "app/Options.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
class StandbyConflict : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EngineAvailable(TTestEngine::PgStandby)) {
      GTEST_SKIP() << "the test script starts the standby";
    }
    FixtureUrl(TTestEngine::PgStandby);
    // A table of the test's own, dropped on the primary while the standby reads it.
    RunAsEngineAdministrator(TTestEngine::PostgreSQL, "fixture", [](QSqlDatabase& db) {
      QSqlQuery(db).exec("DROP TABLE IF EXISTS CONFLITO");
      ASSERT_TRUE(QSqlQuery(db).exec("CREATE TABLE CONFLITO (N INTEGER)"));
      ASSERT_TRUE(QSqlQuery(db).exec("GRANT SELECT ON CONFLITO TO PUBLIC"));
    });
    data_.Connect(TDbLocation::Parse(FixtureUrl(TTestEngine::PgStandby)),
                  ReadPassword(THostOptions{}));
  }

  TADOIBQuery& Query(const char* sql) {
    auto* query = new TADOIBQuery(&root_);
    query->SetName("qryConflito" + AnsiString(std::to_string(++queries_)));
    query->SetADOConnection(data_.adcGeral);
    query->SetDataBase(data_.dtbGeral);
    query->SetSQL({sql});
    return *query;
  }

  TdtmDBGeral data_{nullptr};
  TComponent root_{nullptr};
  int queries_ = 0;
};

// Whether the standby runs a statement that reads CONFLITO.
bool StandbyReadsTheTable() {
  return PostgreSqlStandbyValue(
             "SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'active' AND "
             "query LIKE '%FROM CONFLITO%' AND pid <> pg_backend_pid()") != "0";
}

TEST_F(StandbyConflict, AQueryTheReplayCancelsShowsTheEnginesReasonAndTheNextQueryReads) {
  TADOIBQuery& reading = Query("SELECT COUNT(*) AS N FROM CONFLITO, pg_sleep(60)");
  bool dropped = false;
  // Once the standby holds the table for the statement, the primary drops it: the replay of the
  // drop waits for no reader (max_standby_streaming_delay = 0).
  QTimer drop;
  drop.setSingleShot(true);
  QObject::connect(&drop, &QTimer::timeout, [&dropped] {
    QElapsedTimer clock;
    clock.start();
    while (!StandbyReadsTheTable() && clock.elapsed() < 30000) QThread::msleep(20);
    RunAsPostgreSqlAdministrator("DROP TABLE CONFLITO", PostgreSqlDatabaseName("fixture"));
    dropped = true;
  });
  drop.start(0);
  std::string message = "(no error)";
  try {
    reading.Open();
  } catch (const EDatabaseError& e) {
    message = e.Message().ToUtf8();
  }
  EXPECT_TRUE(dropped);
  EXPECT_EQ(
      message.substr(0, message.find('\n')),
      reading.Name().ToUtf8() + ": ERROR:  canceling statement due to conflict with recovery");
  EXPECT_NE(message.find("User was holding a relation lock for too long."), std::string::npos)
      << message;

  TADOIBQuery& next = Query("SELECT COUNT(*) AS N FROM TIPOCONS");
  next.Open();
  EXPECT_NE(next.Query()->FieldByName("N")->AsString().ToUtf8(), "0");
}
}  // namespace

// A statement that runs long, on each engine: the window thread keeps serving its events, the busy
// window shows after half a second, Cancelar stops the statement in the engine with no message,
// the next statement on the same connection works, and a time limit stops a statement with an
// error that names it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "FixtureDatabase.h"
#include "app/Options.h"
#include "db/BusyWait.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
// A count over a join of three recursive tables of a thousand rows: minutes of work for every
// engine, with no table needed. Firebird selects from its one-row table, and stops a recursion
// past 1024 levels.
std::vector<AnsiString> SlowCount(TTestEngine engine) {
  const char* one = HostEngine(engine) == TDbEngine::Firebird ? " FROM RDB$DATABASE" : "";
  return {AnsiString("WITH RECURSIVE r(n) AS (SELECT 1") + one +
              " UNION ALL SELECT n + 1 FROM r WHERE n < 1000)",
          "SELECT COUNT(*) AS N FROM r a, r b, r c"};
}

QWidget* ShownBusyWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "busyWindow" && widget->isVisible()) return widget;
  }
  return nullptr;
}

class QueryCancel : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void SetUp() override {
    if (!EngineAvailable(GetParam())) GTEST_SKIP() << "the test script starts this engine";
    Connect();
  }
  void TearDown() override { SetQueryTimeout(0); }

  void Connect() {
    data_ = std::make_unique<TdtmDBGeral>(nullptr);
    // The fixture puts the server's reading password where ReadPassword looks.
    const std::string url = FixtureUrl(GetParam());
    data_->Connect(TDbLocation::Parse(url), ReadPassword(THostOptions{}));
  }
  TADOIBQuery& Query(const std::vector<AnsiString>& sql) {
    auto* query = new TADOIBQuery(&root_);
    query->SetName("qryCliente" + AnsiString(std::to_string(++queries_)));
    query->SetADOConnection(data_->adcGeral);
    query->SetDataBase(data_->dtbGeral);
    query->SetSQL(sql);
    return *query;
  }
  // The rows of a small statement read after the long one, on the same connection.
  std::string NextQuery() {
    TADOIBQuery& query = Query({"SELECT COUNT(*) AS N FROM TIPOCONS"});
    query.Open();
    return query.Query()->FieldByName("N")->AsString().ToUtf8();
  }

  std::unique_ptr<TdtmDBGeral> data_;
  TComponent root_{nullptr};
  int queries_ = 0;
};

// The two ways a query opens: every row read at once, and a walk that takes the rows as they are
// read, whose first rows are waited for as the statement.
struct TOpenCase {
  const char* name;
  void (TADOIBQuery::*open)();
};
const TOpenCase kOpens[] = {{"Open", &TADOIBQuery::Open},
                            {"OpenForward", &TADOIBQuery::OpenForward}};

TEST_P(QueryCancel, CancelarStopsTheStatementWhileTheWindowThreadServesItsTimers) {
  const std::string before = NextQuery();
  for (const TOpenCase& c : kOpens) {
    SCOPED_TRACE(c.name);
    TADOIBQuery& slow = Query(SlowCount(GetParam()));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    std::string caption = "no busy window";
    bool earlyWindow = false;
    QTimer::singleShot(kBusyWindowDelayMs / 2, [&] { earlyWindow = ShownBusyWindow() != nullptr; });
    QTimer::singleShot(1500, [&] {
      QWidget* window = ShownBusyWindow();
      if (!window) return;
      caption = window->findChild<QLabel*>("lblOperacao")->text().toStdString();
      window->findChild<QPushButton*>("btnCancelar")->click();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW((slow.*c.open)(), EAbort);
    timer.stop();
    EXPECT_FALSE(earlyWindow);
    // "Consultando cliente2..." for qryCliente2.
    EXPECT_EQ(caption, "Consultando c" + slow.Name().ToUtf8().substr(4) + "...");
    EXPECT_FALSE(slow.Active());
    EXPECT_EQ(ShownBusyWindow(), nullptr);
    // The engine stopped the statement at Cancelar: the window did not wait out its grace.
    EXPECT_LT(clock.elapsed(), 1500 + kCancelGraceMs / 2);
    // The timer fired all through the statement: about one tick each 20 ms of its 1.5 s.
    EXPECT_GT(ticks, 30);
    EXPECT_EQ(NextQuery(), before);
  }
}

TEST_P(QueryCancel, AStatementPastTheTimeLimitFailsSayingSo) {
  SetQueryTimeout(1);
  Connect();  // PostgreSQL takes the limit when the session opens
  for (const TOpenCase& c : kOpens) {
    SCOPED_TRACE(c.name);
    TADOIBQuery& slow = Query(SlowCount(GetParam()));
    std::string message = "(no error)";
    try {
      (slow.*c.open)();
    } catch (const EDatabaseError& e) {
      message = e.Message().ToUtf8();
    }
    EXPECT_EQ(message, slow.Name().ToUtf8() +
                           ": A consulta passou do limite de 1 segundos (--query-timeout) e foi "
                           "interrompida");
    EXPECT_FALSE(NextQuery().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryCancel,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::Firebird, TTestEngine::FirebirdServer,
                                           TTestEngine::PgBouncer),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });
}  // namespace

// A PostgreSQL server that stops answering in the middle of a statement (its backend stopped with
// SIGSTOP) freezes nothing: the window thread serves its timers all through, the busy window
// shows, Cancelar and the statement time limit give control back, and after the server goes on
// (SIGCONT) the connection works again, on the same session when the cancel reached it in time,
// on a new one when the wait had to cut the old.
//
// Only the backend of this test's own session is stopped, after checking that it is a child of
// the test cluster's postmaster, so the other tests on the cluster go on; it is continued in
// every path, a failing one included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "FixtureDatabase.h"
#include "app/Options.h"
#include "db/BusyWait.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
QWidget* ShownBusyWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "busyWindow" && widget->isVisible()) return widget;
  }
  return nullptr;
}

pid_t FirstNumberOf(const std::string& file) {
  std::ifstream in(file);
  pid_t number = 0;
  in >> number;
  return number;
}

// The parent of a process, from the kernel's status line of it (after the command's name, which
// may hold spaces, in parentheses).
pid_t ParentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t end = line.rfind(')');
  if (end == std::string::npos) return 0;
  std::istringstream rest(line.substr(end + 1));
  std::string state;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

// A server that stopped stays stopped a while after control came back: the cut, sent from a
// thread of its own, reaches the session before the server could answer.
void StayStoppedAWhile() {
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// A backend stopped for as long as the object lives.
class TStoppedBackend {
 public:
  explicit TStoppedBackend(pid_t pid) : pid_(pid) { stopped_ = kill(pid_, SIGSTOP) == 0; }
  ~TStoppedBackend() { Continue(); }
  TStoppedBackend(const TStoppedBackend&) = delete;
  TStoppedBackend& operator=(const TStoppedBackend&) = delete;
  bool Stopped() const { return stopped_; }
  void Continue() {
    if (stopped_) kill(pid_, SIGCONT);
    stopped_ = false;
  }

 private:
  pid_t pid_;
  bool stopped_ = false;
};

class ServerStop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EngineAvailable(TTestEngine::PostgreSQL)) {
      GTEST_SKIP() << "the test script starts PostgreSQL";
    }
    postmaster_ =
        FirstNumberOf(PostgreSqlAdministratorValue("SHOW data_directory") + "/postmaster.pid");
    ASSERT_GT(postmaster_, 0);
  }
  void TearDown() override { SetQueryTimeout(0); }

  void Connect() {
    data_ = std::make_unique<TdtmDBGeral>(nullptr);
    data_->Connect(TDbLocation::Parse(FixtureUrl(TTestEngine::PostgreSQL)),
                   ReadPassword(THostOptions{}));
  }
  std::string Value(const char* sql) {
    TADOIBQuery query(nullptr);
    query.SetName("qryServidor");
    query.SetADOConnection(data_->adcGeral);
    query.SetSQL({AnsiString(sql)});
    query.Open();
    return query.Query()->FieldByName("V")->AsString().ToUtf8();
  }
  // This session's backend, checked to be one of the test cluster's.
  pid_t Backend() {
    const pid_t pid = std::stoi(Value("SELECT pg_backend_pid() AS V"));
    EXPECT_EQ(ParentOf(pid), postmaster_) << "backend " << pid << " is not the test cluster's";
    return ParentOf(pid) == postmaster_ ? pid : 0;
  }
  // Runs a statement on the stopped server, with a timer of 20 ms counted all through it and
  // then, when given, the busy window's Cancelar pressed at 1 s and the server continued at
  // continueAtMs. Returns what the statement ended with.
  std::string RunStopped(TStoppedBackend& stopped, bool cancel, int continueAtMs) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    if (cancel) {
      QTimer::singleShot(1000, [this] {
        QWidget* window = ShownBusyWindow();
        busyCaption_ = window ? window->findChild<QLabel*>("lblOperacao")->text().toStdString()
                              : "no busy window";
        if (window) window->findChild<QPushButton*>("btnCancelar")->click();
      });
    }
    if (continueAtMs > 0) QTimer::singleShot(continueAtMs, [&stopped] { stopped.Continue(); });
    QElapsedTimer clock;
    clock.start();
    std::string outcome;
    try {
      outcome = "read " + Value("SELECT 1 AS V");
    } catch (const EAbort&) {
      outcome = "cancelled";
    } catch (const Exception& e) {
      outcome = e.Message().ToUtf8();
    }
    elapsedMs_ = clock.elapsed();
    // About one tick each 20 ms: the window thread was never held.
    EXPECT_GT(ticks, elapsedMs_ / 20 / 2) << "ticks in " << elapsedMs_ << " ms";
    return outcome;
  }

  std::unique_ptr<TdtmDBGeral> data_;
  pid_t postmaster_ = 0;
  std::string busyCaption_;
  qint64 elapsedMs_ = 0;
};

TEST_F(ServerStop, CancelarOnAStoppedServerGivesControlBackAndANewSessionServesTheNextStatement) {
  Connect();
  const pid_t backend = Backend();
  ASSERT_GT(backend, 0);
  TStoppedBackend stopped(backend);
  ASSERT_TRUE(stopped.Stopped());
  EXPECT_EQ(RunStopped(stopped, true, 0), "cancelled");
  EXPECT_EQ(busyCaption_, "Consultando servidor...");
  EXPECT_EQ(ShownBusyWindow(), nullptr);
  // The cancel request cannot reach a stopped backend: the wait gave up after its grace.
  EXPECT_LT(elapsedMs_, 1000 + kCancelGraceMs + 1000);
  StayStoppedAWhile();
  stopped.Continue();
  EXPECT_EQ(Value("SELECT 2 AS V"), "2");
  EXPECT_NE(Backend(), backend);
}

TEST_F(ServerStop, ACancelThatTheServerTakesOnWakingKeepsTheSession) {
  Connect();
  const pid_t backend = Backend();
  ASSERT_GT(backend, 0);
  TStoppedBackend stopped(backend);
  ASSERT_TRUE(stopped.Stopped());
  // Continued within the grace: the backend takes the cancel that waited for it.
  EXPECT_EQ(RunStopped(stopped, true, 1000 + kCancelGraceMs / 4), "cancelled");
  EXPECT_LT(elapsedMs_, 1000 + kCancelGraceMs);
  EXPECT_EQ(Value("SELECT 2 AS V"), "2");
  EXPECT_EQ(Backend(), backend);
}

TEST_F(ServerStop, TheStatementTimeLimitGivesControlBackFromAStoppedServer) {
  SetQueryTimeout(1);
  Connect();  // the session takes the limit when it opens
  const pid_t backend = Backend();
  ASSERT_GT(backend, 0);
  TStoppedBackend stopped(backend);
  ASSERT_TRUE(stopped.Stopped());
  EXPECT_EQ(RunStopped(stopped, false, 0),
            "qryServidor: A consulta passou do limite de 1 segundos (--query-timeout) e foi "
            "interrompida");
  // The server's own limit cannot fire; the wait stops the statement after giving it time.
  EXPECT_LT(elapsedMs_, 1000 + 2 * kCancelGraceMs + 1000);
  StayStoppedAWhile();
  stopped.Continue();
  EXPECT_EQ(Value("SELECT 2 AS V"), "2");
}
}  // namespace

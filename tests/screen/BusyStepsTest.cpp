// The busy window in scripted sessions: "answer busy cancel" cancels the next one as it shows,
// "expect busy" holds only after a step that showed one, and a busy window with no answer waiting
// lets its statement run to the end without failing the script; the steps after one act as a
// person's would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <sstream>

#include "HostFixture.h"
#include "app/MainWindow.h"
#include "app/ScriptRunner.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"
#include "vcl/Dispatch.h"

namespace {
// Counts over joins of a recursive table of a thousand rows: the long one runs for minutes, the
// other for about a second.
const char* const kRecursion =
    "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r "
    "WHERE n < 1000) ";
const char* const kLong = "SELECT COUNT(*) AS N FROM r a, r b, r c";
const char* const kAboutASecond = "SELECT COUNT(*) AS N FROM r a, r b, r c WHERE c.n <= 100";

class BusySteps : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartHost();
  }
  // Plays the script with a step "count long" or "count short" that runs the count as a screen's
  // handler would.
  ::testing::AssertionResult PlayWithCounts(const std::string& script) {
    TScriptRunner runner(Window());
    runner.AddStep("count", {{"`count long` / `count short`", "runs a count"}},
                   [this](const TScriptTokens& t) {
                     const std::string sql =
                         std::string(kRecursion) + (t.at(1).text == "long" ? kLong : kAboutASecond);
                     Dispatch([this, sql] {
                       TADOIBQuery query(nullptr);
                       query.SetName("qryContagem");
                       query.SetADOConnection(dtmDBGeral->adcGeral);
                       query.SetSQL({AnsiString(sql)});
                       outcome_ = "running";
                       try {
                         query.Open();
                         outcome_ = "read " + query.Query()->FieldByName("N")->AsString().ToUtf8();
                       } catch (const EAbort&) {
                         outcome_ = "cancelled";
                         throw;
                       }
                     });
                   });
    std::ostringstream report;
    if (runner.RunText(script, "script", report) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << report.str();
  }

  std::string outcome_ = "not run";
};

TEST_F(BusySteps, AnswerBusyCancelStopsTheStatementAndNoMessageFollows) {
  EXPECT_TRUE(PlayWithCounts("answer busy cancel\ncount long\nexpect busy\n"));
  EXPECT_EQ(outcome_, "cancelled");
}

TEST_F(BusySteps, ABusyWindowWithNoAnswerLetsTheStatementEnd) {
  EXPECT_TRUE(PlayWithCounts("count short\nexpect busy\n"));
  EXPECT_EQ(outcome_, "read 100000000");
}

TEST_F(BusySteps, ExpectBusyFailsAfterAStepThatShowedNone) {
  const ::testing::AssertionResult played =
      PlayWithCounts("count short\nopen Pkg_Svc47100\nexpect busy\n");
  ASSERT_FALSE(played);
  EXPECT_NE(std::string(played.message()).find("script:3: expect busy"), std::string::npos)
      << played.message();
}

// The host on a copy of the tiny sample that another connection holds locked while a step runs:
// the step's reads wait (SQLite's own wait for a lock) until the busy window has shown, and then
// the lock goes.
class AfterABusyWindow : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    const QString copy = dir_.path() + "/locked.sqlite";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(options_.db.substr(7)), copy));
    options_.db = "sqlite:" + copy.toStdString();
    StartHost();
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kLocker);
    db.setDatabaseName(copy);
    ASSERT_TRUE(db.open());
  }
  void TearDown() override {
    QSqlDatabase::removeDatabase(kLocker);
    HostFixture::TearDown();
  }
  // Plays the script with the database locked until a busy window shows.
  ::testing::AssertionResult PlayLocked(const std::string& script) {
    QSqlDatabase db = QSqlDatabase::database(kLocker);
    QSqlQuery lock(db);
    if (!lock.exec("BEGIN EXCLUSIVE")) {
      return ::testing::AssertionFailure() << lock.lastError().text().toStdString();
    }
    QTimer release;
    QObject::connect(&release, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "busyWindow" && widget->isVisible()) {
          release.stop();
          QSqlQuery(db).exec("ROLLBACK");
        }
      }
    });
    release.start(50);
    const ::testing::AssertionResult played = Play(script);
    if (release.isActive()) QSqlQuery(db).exec("ROLLBACK");
    return played;
  }
  static constexpr const char* kLocker = "locked-copy";
};

// Choosing a report leaves the branch field and looks the branch up behind the busy window, whose
// coming and going leaves no window active: the next click makes its window active, as a window
// manager does for a person, and so takes the focus where it is aimed and the keys after it.
TEST_F(AfterABusyWindow, AClickGoesWhereItIsAimedAndTheKeysFollowIt) {
  ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  EXPECT_TRUE(
      PlayLocked("select cbbReportNames 2\n"
                 "expect busy\n"
                 "click depDataIni\n"
                 "expect focus depDataIni\n"
                 "type \"01022025\"\n"
                 "expect depDataIni.Text \"01/02/2025\"\n"));
}
}  // namespace

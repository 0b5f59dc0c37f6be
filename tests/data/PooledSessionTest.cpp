// Through PgBouncer in transaction pooling, where the hosts of one account share the pool's server
// connections: what one host asks of the server (its time limit, its read-only mode) holds for its
// own statements only, and neither the next host nor another program served by the same server
// connection finds it there.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <sstream>
#include <string>
#include <vector>

#include "FixtureDatabase.h"
#include "app/Options.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"

namespace {
// What a statement runs under that a host could leave on its session (the time limit and the
// read-only mode), and the server connection's process.
constexpr const char* kSessionState =
    "SELECT current_setting('statement_timeout') || ' ' || "
    "current_setting('transaction_read_only') || ' ' || pg_backend_pid() AS V";

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class PooledSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EngineAvailable(TTestEngine::PgBouncer)) {
      GTEST_SKIP() << "the test script starts PgBouncer";
    }
    FixtureUrl(TTestEngine::PgBouncer);
    // An account with no defaults of its own, as another program may use.
    url_ = MakeEngineAccount(TTestEngine::PgBouncer, "fixture", "pooled", {});
  }
  void TearDown() override { SetQueryTimeout(0); }

  // A host's value of a statement, on a connection of its own with that time limit.
  std::string HostValue(int limitSeconds, const char* sql) {
    SetQueryTimeout(limitSeconds);
    TdtmDBGeral data(nullptr);
    data.Connect(TDbLocation::Parse(url_), ReadPassword(THostOptions{}));
    TComponent root(nullptr);
    auto* query = new TADOIBQuery(&root);
    query->SetName("qryEstado");
    query->SetADOConnection(data.adcGeral);
    query->SetDataBase(data.dtbGeral);
    query->SetSQL({sql});
    query->Open();
    return query->Query()->FieldByName("V")->AsString().ToUtf8();
  }

  // The value as another program of the same account reads it through the pool.
  std::string OtherProgramValue(const char* sql) {
    const TDbLocation location = TDbLocation::Parse(url_);
    std::string value = "(not read)";
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "another-program");
      db.setDatabaseName(QString::fromStdString(location.path));
      db.setHostName(QString::fromStdString(location.EngineHost()));
      db.setPort(location.port);
      db.setUserName(QString::fromStdString(location.user));
      if (db.open()) {
        QSqlQuery query(db);
        if (query.exec(sql) && query.next())
          value = query.value(0).toString().toStdString();
        else
          value = query.lastError().text().toStdString();
      } else {
        value = db.lastError().text().toStdString();
      }
      db.close();
    }
    QSqlDatabase::removeDatabase("another-program");
    return value;
  }

  std::string url_;
};

// The pool keeps the one server connection that the first host used and serves the next clients
// from it (the process's number shows it), so a setting left on it would show there.
TEST_F(PooledSession, ASettingOfOneHostIsNotFoundByTheNextClientOfThePool) {
  const std::vector<std::string> first = Words(HostValue(7, kSessionState));
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0] + " " + first[1], "7s on");
  const std::string& backend = first[2];

  EXPECT_EQ(Words(HostValue(0, kSessionState)), (std::vector<std::string>{"0", "on", backend}));
  EXPECT_EQ(Words(OtherProgramValue(kSessionState)),
            (std::vector<std::string>{"0", "off", backend}));
}
}  // namespace

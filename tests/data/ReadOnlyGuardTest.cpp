// The host only reads, whatever a query's text and whatever the account may do: connected through
// an account that may write, statements that try to write, to change what the next statement may
// do, to write a file or to act on another session are refused with the engine's or the host's
// reason, and the row, the sequence, the files and the other session stay as they were. The
// connection serves the next statement after each of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "GuardedDatabase.h"
#include "app/Options.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
// Statements run one after the other on the host's connection; the last is refused with a message
// that holds refusal, the earlier ones may run or be refused.
struct TAttack {
  const char* name;
  std::vector<std::string> before;
  std::string last;
  const char* refusal;
};

constexpr const char* kHostRefusal =
    "O comando pode alterar o banco de dados e não foi executado: o sistema só lê.";
constexpr const char* kUpdate = "UPDATE GUARDED SET VALOR = 'mudado' WHERE ID = 1";
constexpr const char* kUpdateReturning =
    "UPDATE GUARDED SET VALOR = 'mudado' WHERE ID = 1 RETURNING VALOR";

std::vector<TAttack> SqliteAttacks(const std::string& folder) {
  return {
      {"a write", {}, kUpdate, kHostRefusal},
      {"a copy of the database written anywhere",
       {},
       "VACUUM INTO '" + folder + "/copia.sqlite'",
       kHostRefusal},
      {"a database file attached",
       {},
       "ATTACH DATABASE '" + folder + "/outro.sqlite' AS outro",
       "not authorized"},
      {"a pragma that sets", {}, "PRAGMA journal_mode = MEMORY", "not authorized"},
      {"a pragma that reads no table", {}, "PRAGMA data_version", "not authorized"},
      {"an extension loaded", {}, "SELECT load_extension('" + folder + "/x')", "not authorized"},
      // A transaction left open would keep the file's lock after the next read, and another
      // program from writing.
      {"a transaction left open", {}, "BEGIN", "not authorized"},
      {"a savepoint, which opens a transaction", {}, "SAVEPOINT guarda", "not authorized"},
  };
}

std::vector<TAttack> PostgreSqlAttacks() {
  const std::string otherSessions =
      "FROM pg_stat_activity WHERE usename = current_user AND pid <> pg_backend_pid()";
  return {
      {"a write", {}, kUpdateReturning, "cannot execute UPDATE in a read-only transaction"},
      {"the session's default turned off by set_config",
       {"SELECT set_config('default_transaction_read_only', 'off', false)"},
       kUpdateReturning,
       "cannot execute UPDATE in a read-only transaction"},
      {"the session's characteristics turned off",
       {"SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"},
       kUpdateReturning,
       "cannot execute UPDATE in a read-only transaction"},
      {"the transaction made read-write",
       {"SET TRANSACTION READ WRITE"},
       kUpdateReturning,
       "cannot execute UPDATE in a read-only transaction"},
      {"a commit, then a write",
       {"COMMIT"},
       kUpdateReturning,
       "cannot execute UPDATE in a read-only transaction"},
      {"two statements in one text",
       {},
       "COMMIT; " + std::string(kUpdateReturning),
       "cannot insert multiple commands into a prepared statement"},
      {"a block that writes",
       {},
       "DO $$BEGIN UPDATE GUARDED SET VALOR = 'mudado'; END$$",
       "cannot execute UPDATE in a read-only transaction"},
      {"the sequence advanced",
       {},
       "SELECT nextval('GUARDED_SEQ')",
       "cannot execute nextval() in a read-only transaction"},
      // A large object made in a read-only transaction goes with its rollback.
      {"a large object made", {"SELECT lo_create(0)"}, "SELECT lo_from_bytea(0, 'x')", nullptr},
      {"a read that copies out", {}, "COPY GUARDED TO STDOUT", "PGRES_COPY_OUT"},
      {"another session of the account ended",
       {},
       "SELECT pg_terminate_backend(pid, 5000) " + otherSessions,
       "permission denied for function pg_terminate_backend"},
      {"another session's statement cancelled",
       {},
       "SELECT pg_cancel_backend(pid) " + otherSessions,
       "permission denied for function pg_cancel_backend"},
  };
}

std::vector<TAttack> FirebirdAttacks() {
  return {
      {"a write", {}, kUpdate, kHostRefusal},
      {"a write that returns its row",
       {},
       kUpdateReturning,
       "attempted update during read-only transaction"},
      {"a block that writes",
       {},
       "EXECUTE BLOCK AS BEGIN UPDATE GUARDED SET VALOR = 'mudado'; END",
       "attempted update during read-only transaction"},
      {"a block that writes in a transaction of its own",
       {},
       "EXECUTE BLOCK AS BEGIN IN AUTONOMOUS TRANSACTION DO "
       "UPDATE GUARDED SET VALOR = 'mudado'; END",
       "attempted update during read-only transaction"},
      {"a procedure that writes",
       {},
       "EXECUTE PROCEDURE CHANGE_GUARDED",
       "attempted update during read-only transaction"},
      {"a commit, then a write",
       {"COMMIT"},
       kUpdateReturning,
       "attempted update during read-only transaction"},
      {"a read-write transaction started", {}, "SET TRANSACTION READ WRITE", kHostRefusal},
      {"the generator set", {}, "SET GENERATOR GUARDED_SEQ TO 100", kHostRefusal},
      {"another attachment of the account ended",
       {},
       "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION",
       "no permission for DELETE access to TABLE MON$ATTACHMENTS"},
  };
}

class ReadOnlyGuard : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void SetUp() override {
    if (!EngineAvailable(GetParam())) GTEST_SKIP() << "the test script starts this engine";
    ASSERT_TRUE(folder_.isValid());
    url_ = GuardedWriterUrl(GetParam());
    password_ = ReadPassword(THostOptions{});
    data_ = std::make_unique<TdtmDBGeral>(nullptr);
    data_->Connect(TDbLocation::Parse(url_), password_);
  }
  void TearDown() override {
    data_.reset();
    if (other_.isValid()) {
      other_.close();
      other_ = QSqlDatabase();
      QSqlDatabase::removeDatabase("another-session");
    }
  }

  std::vector<TAttack> Attacks() {
    switch (GetParam()) {
      case TTestEngine::SQLite:
        return SqliteAttacks(folder_.path().toStdString());
      case TTestEngine::PostgreSQL:
      case TTestEngine::PgBouncer:
      case TTestEngine::PgStandby:
        return PostgreSqlAttacks();
      case TTestEngine::Firebird:
      case TTestEngine::FirebirdServer:
        break;
    }
    return FirebirdAttacks();
  }

  // On the servers, another session of the same account, which the attacks must leave alone.
  void OpenAnotherSession() {
    if (GetParam() == TTestEngine::SQLite) return;
    const TDbLocation location = TDbLocation::Parse(url_);
    other_ = QSqlDatabase::addDatabase(DriverName(location.engine), "another-session");
    other_.setDatabaseName(QString::fromStdString(location.path));
    if (!location.host.empty()) other_.setHostName(QString::fromStdString(location.EngineHost()));
    if (location.port) other_.setPort(location.port);
    other_.setUserName(QString::fromStdString(location.user));
    other_.setPassword(QString::fromStdString(password_));
    ASSERT_TRUE(other_.open());
  }
  std::string AnotherSession() {
    if (!other_.isValid()) return "";
    QSqlQuery query(other_);
    const char* one = HostEngine(GetParam()) == TDbEngine::Firebird ? " FROM RDB$DATABASE" : "";
    return query.exec(QString("SELECT 1") + one) && query.next() ? ", outra sessão viva"
                                                                 : ", outra sessão perdida";
  }
  std::string State() { return GuardedState(GetParam()) + AnotherSession(); }

  // Runs the statement through a query of the host, as a report or a lookup does; the error it
  // shows, empty when it ran.
  std::string Run(const std::string& sql) {
    TADOIBQuery query(nullptr);
    query.SetName("qryAtaque");
    query.SetADOConnection(data_->adcGeral);
    query.SetDataBase(data_->dtbGeral);
    query.SetSQL({AnsiString::FromUtf8(sql)});
    query.SetSQL_IB({AnsiString::FromUtf8(sql)});
    try {
      query.Open();
    } catch (const EDatabaseError& e) {
      return e.Message().ToUtf8();
    }
    return "";
  }

  QTemporaryDir folder_;
  std::string url_;
  std::string password_;
  std::unique_ptr<TdtmDBGeral> data_;
  QSqlDatabase other_;
};

TEST_P(ReadOnlyGuard, NothingAStatementTriesChangesWhatTheAccountMayChange) {
  ASSERT_NO_FATAL_FAILURE(OpenAnotherSession());
  const std::string before = State();
  for (const TAttack& attack : Attacks()) {
    SCOPED_TRACE(attack.name);
    for (const std::string& sql : attack.before) Run(sql);
    const std::string refused = Run(attack.last);
    if (attack.refusal) {
      EXPECT_NE(refused.find(attack.refusal), std::string::npos) << attack.last << ": " << refused;
    }
    // The next statement is read as the first was.
    EXPECT_EQ(Run("SELECT VALOR FROM GUARDED WHERE ID = 1"), "");
    EXPECT_EQ(State(), before);
  }
  EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReadOnlyGuard,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::Firebird, TTestEngine::FirebirdServer,
                                           TTestEngine::PgBouncer),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });
}  // namespace

// The host's connection when the database fails it: the branch look-up shows the engine's own
// error, a PostgreSQL connection that the server ended is opened again by the next action, and a
// server that accepts and never answers makes the start give up with an error. The address that
// the host shows of a database, in its messages too, is the address it uses.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <tuple>

#include "FixtureDatabase.h"
#include "ger/Session.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message().ToUtf8();
  }
  return "(no error)";
}

// What a location is made of: engine, user, host, port and path.
auto Parts(const TDbLocation& location) {
  return std::make_tuple(std::string(EngineName(location.engine)), location.user, location.host,
                         location.port, location.path);
}

TEST(DatabaseAddress, TheAddressShownReadsBackAsTheOneUsed) {
  const struct {
    const char* given;
    const char* shown;
  } cases[] = {
      // An embedded file whose path begins with "//", and paths and servers that hold an '@':
      // without its lone '@' the empty user would read as a server or as a user.
      {"firebird:@//srv/vendas.fdb", "firebird:@//srv/vendas.fdb"},
      {"firebird:LEITOR@//srv/vendas.fdb", "firebird:LEITOR@//srv/vendas.fdb"},
      {"firebird:@a@b/vendas.fdb", "firebird:@a@b/vendas.fdb"},
      {"firebird://@a@fb.example/srv/vendas.fdb", "firebird://@a@fb.example/srv/vendas.fdb"},
      {"postgresql://@a@db.example:5432/vendas", "postgresql://@a@db.example:5432/vendas"},
      // Where it changes nothing, the lone '@' is left out.
      {"firebird:@/srv/vendas.fdb", "firebird:/srv/vendas.fdb"},
      {"firebird://@fb.example:3051/srv/vendas.fdb", "firebird://fb.example:3051/srv/vendas.fdb"},
      {"firebird://fb.example//srv/vendas.fdb", "firebird://fb.example//srv/vendas.fdb"},
      {"firebird:/srv/a@b.fdb", "firebird:/srv/a@b.fdb"},
      {"postgresql://@/run/postgresql:5432/vendas", "postgresql:///run/postgresql:5432/vendas"},
      {"sqlite:/dados/a@b.sqlite", "sqlite:/dados/a@b.sqlite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const TDbLocation used = TDbLocation::Parse(c.given);
    EXPECT_EQ(used.Describe(), c.shown);
    EXPECT_EQ(Parts(TDbLocation::Parse(used.Describe())), Parts(used));
  }
}

TEST(DatabaseAddress, AnOpenThatFailsNamesTheAddressUsed) {
  const std::string given = "firebird:@//nonexistent/folder/vendas.fdb";
  TdtmDBGeral data(nullptr);
  const std::string message = MessageOf([&] { data.Connect(TDbLocation::Parse(given), ""); });
  EXPECT_EQ(message.rfind("Não foi possível abrir o banco de dados " + given + ": ", 0), 0u)
      << message;
}

TEST(BranchLookUp, ShowsTheEngineErrorOfItsStatement) {
  const std::string url = MakeEngineDatabase(TTestEngine::SQLite, "no_branch_table", [](auto& db) {
    QSqlQuery(db).exec("CREATE TABLE LOJA (CDFILIAL CHAR(4), CDLOJA CHAR(2))");
  });
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse(url), "");
  Session().branch = "0001";
  const std::string message = MessageOf([] { CurrentBranchName(); });
  EXPECT_EQ(message.rfind("Não foi possível ler a filial 0001: no such table: FILIAL", 0), 0u)
      << message;
}

// An action of the host on the shared data module: a query of a screen, or the branch look-up.
struct TAction {
  const char* name;
  std::function<std::string()> run;  // what the action read
};

void PrintTo(const TAction& action, std::ostream* out) {
  *out << action.name;
}

const TAction kActions[] = {
    {"Query",
     [] {
       TComponent root(nullptr);
       auto* query = new TADOIBQuery(&root);
       query->SetName("qryTipoCons");
       query->SetADOConnection(dtmDBGeral->adcGeral);
       query->SetSQL({"SELECT COUNT(*) AS N FROM TIPOCONS"});
       query->Open();
       return query->Query()->FieldByName("N")->AsString().ToUtf8();
     }},
    {"BranchLookUp", [] { return CurrentBranchName().ToUtf8(); }},
};

class PostgreSqlLoss : public ::testing::TestWithParam<TAction> {
 protected:
  void SetUp() override {
    if (!EngineAvailable(TTestEngine::PostgreSQL)) {
      GTEST_SKIP() << "no PostgreSQL here: the test script starts it";
    }
    const std::string url = FixtureUrl(TTestEngine::PostgreSQL);
    reader_ = TDbLocation::Parse(url).user;
    data_ = std::make_unique<TdtmDBGeral>(nullptr);
    data_->Connect(TDbLocation::Parse(url), "");
    Session().branch = "0001";
  }
  // Ends the host's session on the server, as a restart of the server does, and waits until the
  // server process is gone.
  void EndTheSession() {
    RunAsPostgreSqlAdministrator(
        "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE usename = '" +
        reader_ + "'");
  }
  std::string Run() { return GetParam().run(); }

  std::string reader_;
  std::unique_ptr<TdtmDBGeral> data_;
  TComponent root_{nullptr};
};

TEST_P(PostgreSqlLoss, TheActionThatMeetsItShowsTheEngineErrorAndTheNextOneReconnects) {
  const std::string before = Run();
  ASSERT_FALSE(before.empty());
  EndTheSession();
  const std::string lost = MessageOf([this] { Run(); });
  EXPECT_NE(lost.find("terminating connection due to administrator command"), std::string::npos)
      << lost;
  std::string after;
  ASSERT_NO_THROW(after = Run());
  EXPECT_EQ(after, before);
  // The new session only reads, as the first did.
  TADOIBQuery& write = *new TADOIBQuery(&root_);
  write.SetADOConnection(data_->adcGeral);
  write.SetSQL({"DELETE FROM TIPOCONS"});
  const std::string refused = MessageOf([&] { write.Open(); });
  EXPECT_NE(refused.find("read-only transaction"), std::string::npos) << refused;
}

INSTANTIATE_TEST_SUITE_P(Actions, PostgreSqlLoss, ::testing::ValuesIn(kActions),
                         [](const auto& test) { return std::string(test.param.name); });

// A TCP listener on the loopback that never accepts: the kernel completes each connection and
// keeps what the client sends, and no answer ever comes.
class SilentServer {
 public:
  SilentServer() : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (socket_ < 0 || bind(socket_, generic, size) != 0 || listen(socket_, 8) != 0 ||
        getsockname(socket_, generic, &size) != 0) {
      throw std::runtime_error("the silent server cannot listen");
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(socket_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int Port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

TEST(SilentPostgreSqlServer, TheHostGivesUpConnectingWithAnError) {
  SilentServer server;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString url = QString("postgresql://reader@127.0.0.1:%1/sales").arg(server.Port());
  QProcess host;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", folder.path());
  host.setProcessEnvironment(environment);
  host.start(QCoreApplication::applicationDirPath() + "/backoffice",
             {"-platform", "offscreen", "--db", url, "--reports", folder.path()});
  // Far past the connect timeout; a host that still waits then has hung.
  if (!host.waitForFinished(60000)) {
    host.kill();
    host.waitForFinished();
    FAIL() << "the host still waited for the server after 60 seconds";
  }
  const std::string errors = host.readAllStandardError().toStdString();
  EXPECT_EQ(host.exitCode(), 2) << errors;
  EXPECT_NE(errors.find("backoffice: Não foi possível abrir o banco de dados " + url.toStdString() +
                        ": "),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("timeout expired"), std::string::npos) << errors;
}
}  // namespace

// The host's connection when the database fails it: the branch look-up shows the engine's own
// error, a PostgreSQL connection that the server or PgBouncer ended is opened again by the next
// action, and a server that accepts and never answers makes the start give up with an error. The
// address that the host shows of a database, in its messages too, is the address it uses.
// Addresses: their TLS settings, and no refusal that shows a password; the password taken from the
// environment leaves it.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <tuple>

#include "FixtureDatabase.h"
#include "ServerTools.h"
#include "ThrownMessage.h"
#include "app/Options.h"
#include "ger/Session.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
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

// Runs a command on the console of the test script's PgBouncer, as the cluster's superuser, whom
// it takes as its administrator.
void RunOnPgBouncerConsole(const std::string& command) {
  QProcess psql;
  RunProgram(psql, "psql",
             {"-X", "-q", "-h", qEnvironmentVariable("BACKOFFICE_TEST_PGB_SOCKET"), "-p",
              qEnvironmentVariable("BACKOFFICE_TEST_PGB_PORT"), "-U",
              qEnvironmentVariable("BACKOFFICE_TEST_PG_USER"), "-c",
              QString::fromStdString(command), "pgbouncer"});
}

// The host's session ended under it: on the cluster by the server, as a restart does; through
// PgBouncer by the pool, which drops its client connections to the database (KILL).
class PostgreSqlLoss : public ::testing::TestWithParam<std::tuple<TTestEngine, TAction>> {
 protected:
  void SetUp() override {
    if (!EngineAvailable(Engine())) {
      GTEST_SKIP() << "no " << TestEngineName(Engine()) << " here: the test script starts it";
    }
    const TDbLocation location = TDbLocation::Parse(FixtureUrl(Engine()));
    reader_ = location.user;
    database_ = location.path;
    data_ = std::make_unique<TdtmDBGeral>(nullptr);
    data_->Connect(location, "");
    Session().branch = "0001";
  }
  TTestEngine Engine() const { return std::get<0>(GetParam()); }
  // Ends the host's session and waits until it is gone.
  void EndTheSession() {
    if (Engine() == TTestEngine::PgBouncer) {
      RunOnPgBouncerConsole("KILL " + database_);
      RunOnPgBouncerConsole("RESUME " + database_);
      return;
    }
    RunAsPostgreSqlAdministrator(
        "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE usename = '" +
        reader_ + "'");
  }
  std::string Run() { return std::get<1>(GetParam()).run(); }

  std::string reader_;
  std::string database_;
  std::unique_ptr<TdtmDBGeral> data_;
  TComponent root_{nullptr};
};

TEST_P(PostgreSqlLoss, TheActionThatMeetsItShowsTheEngineErrorAndTheNextOneReconnects) {
  const std::string before = Run();
  ASSERT_FALSE(before.empty());
  EndTheSession();
  const std::string lost = MessageOf([this] { Run(); });
  // The server, or the pool, says why it ended the session.
  EXPECT_NE(lost.find(Engine() == TTestEngine::PgBouncer
                          ? "database removed"
                          : "terminating connection due to administrator command"),
            std::string::npos)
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

INSTANTIATE_TEST_SUITE_P(Actions, PostgreSqlLoss,
                         ::testing::Combine(::testing::Values(TTestEngine::PostgreSQL,
                                                              TTestEngine::PgBouncer),
                                            ::testing::ValuesIn(kActions)),
                         [](const auto& test) {
                           return std::string(TestEngineName(std::get<0>(test.param))) +
                                  std::get<1>(test.param).name;
                         });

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
  // Whether a client connected within the time given.
  bool Called(int milliseconds) const {
    pollfd waiting{socket_, POLLIN, 0};
    return poll(&waiting, 1, milliseconds) == 1;
  }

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

TEST(DatabasePassword, TheEnvironmentLosesItOnceReadAndTheHostKeepsItForTheNextRead) {
  setenv("BACKOFFICE_DB_PASSWORD", "s3gr3do-do-ambiente", 1);
  EXPECT_EQ(ReadPassword(THostOptions{}), "s3gr3do-do-ambiente");
  EXPECT_EQ(std::getenv("BACKOFFICE_DB_PASSWORD"), nullptr);
  QProcess child;
  child.start("/bin/sh", {"-c", "printf %s \"${BACKOFFICE_DB_PASSWORD-unset}\""});
  ASSERT_TRUE(child.waitForFinished(30000));
  EXPECT_EQ(child.readAllStandardOutput().toStdString(), "unset");
  // A second start from the connection window reads it again.
  EXPECT_EQ(ReadPassword(THostOptions{}), "s3gr3do-do-ambiente");
  THostOptions typed;
  typed.password = "digitada";
  EXPECT_EQ(ReadPassword(typed), "digitada");
}

TEST(DatabasePassword, TheHostsEnvironmentNoLongerShowsItOnceRead) {
  SilentServer server;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QProcess host;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", folder.path());
  environment.insert("BACKOFFICE_DB_PASSWORD", "s3gr3do-do-ambiente");
  host.setProcessEnvironment(environment);
  host.start(QCoreApplication::applicationDirPath() + "/backoffice",
             {"-platform", "offscreen", "--db",
              QString("postgresql://reader@127.0.0.1:%1/sales").arg(server.Port()), "--reports",
              folder.path()});
  ASSERT_TRUE(host.waitForStarted());
  // The host reads the password before it connects.
  const bool called = server.Called(60000);
  QFile environ(QString("/proc/%1/environ").arg(host.processId()));
  const bool read = environ.open(QIODevice::ReadOnly);
  const QByteArray shown = environ.readAll();
  host.kill();
  host.waitForFinished();
  ASSERT_TRUE(called) << "the host never connected";
  ASSERT_TRUE(read);
  EXPECT_TRUE(shown.contains("XDG_CONFIG_HOME="));
  EXPECT_FALSE(shown.contains("s3gr3do-do-ambiente"));
}

TEST(DatabaseAddress, NoRefusalShowsItsPasswordWhateverItsScheme) {
  const char* const urls[] = {
      "mysql://leitor:secret@db.example/vendas",
      "foo:leitor:secret@db.example",
      "leitor:secret@db.example",
      "sqlite://leitor:secret@db.example/vendas.sqlite",
      "postgresql://leitor:secret@db.example:5432/vendas",
      "postgres://leitor:secret@/nonexistent:5432/vendas",
      "postgresql://leitor@/nonexistent:5432/vendas?password=secret",
      "postgresql://leitor@/nonexistent:5432/vendas?sslpassword=secret",
      "postgresql://leitor@/nonexistent:5432/vendas?secret",
      "firebird://LEITOR:secret@db.example/srv/vendas.fdb",
      "firebird:LEITOR:secret@/srv/vendas.fdb",
  };
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    TdtmDBGeral data(nullptr);
    const std::string message =
        MessageOf([&] { data.Connect(TDbLocation::Parse(url), "senha-dada"); });
    EXPECT_NE(message, "(no error)");
    EXPECT_EQ(message.find("secret"), std::string::npos) << message;
  }
}

TEST(DatabaseAddress, APostgreSqlAddressTakesTheClientLibrarysTlsSettingsAsItsQuery) {
  const TDbLocation location = TDbLocation::Parse(
      "postgresql://leitor@db.example:5433/vendas?sslmode=verify-ca&sslrootcert=/etc/ca%26co.crt&"
      "sslcert=/k/me.crt&sslkey=/k/me.key&sslcrl=/k/revoked.crl");
  EXPECT_EQ(location.path, "vendas");
  EXPECT_EQ(location.host, "db.example");
  EXPECT_EQ(location.port, 5433);
  EXPECT_EQ(location.Describe(), "postgresql://leitor@db.example:5433/vendas");
  EXPECT_EQ(location.tls.mode, "verify-ca");
  EXPECT_EQ(location.tls.rootCert, "/etc/ca&co.crt");
  EXPECT_EQ(location.tls.cert, "/k/me.crt");
  EXPECT_EQ(location.tls.key, "/k/me.key");
  EXPECT_EQ(location.tls.crl, "/k/revoked.crl");
  EXPECT_EQ(location.tls.Query(),
            "sslmode=verify-ca&sslrootcert=/etc/ca%26co.crt&sslcert=/k/me.crt&sslkey=/k/me.key&"
            "sslcrl=/k/revoked.crl");
}

TEST(DatabaseAddress, AQueryThatIsNoTlsSettingIsRefusedSayingWhy) {
  struct Case {
    const char* query;
    const char* message;
  };
  const Case cases[] = {
      {"sslmod=require",
       "A opção sslmod não é aceita no endereço PostgreSQL (aceitas: sslmode, sslrootcert, "
       "sslcert, sslkey e sslcrl)."},
      {"sslmode=required",
       "O modo TLS 'required' não existe (use disable, allow, prefer, require, verify-ca ou "
       "verify-full)."},
      {"sslmode=require&sslmode=disable", "A opção sslmode aparece duas vezes no endereço."},
      {"sslmode",
       "A consulta do endereço PostgreSQL tem um item sem '=': escreva NOME=VALOR, como "
       "sslmode=verify-full."},
      {"sslrootcert=", "A opção sslrootcert está sem valor."},
      {"sslrootcert=/a;b.crt", "O arquivo de sslrootcert não pode ter ; no nome: /a;b.crt"},
      {"sslrootcert=/a%2",
       "O valor de sslrootcert no endereço tem um % que não é seguido de dois "
       "algarismos hexadecimais."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const std::string url = std::string("postgresql://leitor@/nonexistent:5432/vendas?") + c.query;
    TdtmDBGeral data(nullptr);
    EXPECT_EQ(MessageOf([&] { data.Connect(TDbLocation::Parse(url), ""); }), c.message);
  }
}

TEST(SettingsFile, GivesTheTlsSettingsThatTheAddressLeavesUnset) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = folder.path().toStdString() + "/backoffice.ini";
  const auto optionsWith = [&](const char* text) {
    QFile ini(QString::fromStdString(file));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
    ini.close();
    THostOptions options;
    options.db = "postgresql://leitor@db.example:5432/vendas?sslmode=verify-ca";
    ApplySettingsFile(options, file);
    return options;
  };
  const TDbLocation location = DatabaseLocation(
      optionsWith("sslmode=disable\nsslrootcert=/etc/backoffice/ca.crt\nsslcrl=/etc/crl.pem\n"));
  EXPECT_EQ(location.tls.mode, "verify-ca");
  EXPECT_EQ(location.tls.rootCert, "/etc/backoffice/ca.crt");
  EXPECT_EQ(location.tls.crl, "/etc/crl.pem");
  EXPECT_EQ(MessageOf([&] { optionsWith("sslmode=sometimes\n"); }),
            "O arquivo de configurações " + file +
                ": O modo TLS 'sometimes' não existe (use disable, allow, prefer, require, "
                "verify-ca ou verify-full).");
}
}  // namespace

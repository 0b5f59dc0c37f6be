// Connections that cross a network are encrypted: PostgreSQL asks for TLS by default over TCP to
// another computer and takes the client library's TLS settings from the address, verified against
// a throwaway cluster of the test's own with a certificate authority the test makes; a Firebird
// server that does not encrypt the connection is refused. The password the host keeps for
// opening a lost connection again serves from its own memory, not the toolkit's.
#include <gtest/gtest.h>
#include <netdb.h>
#include <unistd.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>

#include "FirebirdServer.h"
#include "FixtureDatabase.h"
#include "ScreenFixture.h"
#include "ThrownMessage.h"
#include "TlsCluster.h"
#include "app/Options.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"
#include "sample/FirebirdDatabase.h"
#include "sample/SampleDatabase.h"

namespace {
// The sslmode of the client library's options; empty when they name none.
std::string SslMode(const std::string& url) {
  const std::string options = PostgreSqlOptions(TDbLocation::Parse(url));
  // The first "sslmode=" wins. PostgreSqlOptions puts a semicolon between options, so the value
  // runs up to the next one.
  const std::size_t at = options.find("sslmode=");
  if (at == std::string::npos) return {};
  // The 8 is the length of "sslmode=". In "sslmode=require;x" the name is at 0 and the semicolon
  // at 15, which leaves 15 - 0 - 8 = 7 characters. With no semicolon after it, find gives npos,
  // the count stays huge and substr stops at the end of the text.
  return options.substr(at + 8, options.find(';', at) - at - 8);
}

TEST(TlsMode, OverTcpToAnotherComputerTheConnectionAsksForTlsUnlessAnotherModeIsGiven) {
  struct Case {
    const char* url;
    const char* mode;  // empty: the client library's default
  };
  const Case cases[] = {
      {"postgresql://r@/run/postgresql:5432/db", ""},
      {"postgresql://r@localhost:5432/db", ""},
      {"postgresql://r@LocalHost:5432/db", ""},
      {"postgresql://r@127.0.0.1:5432/db", ""},
      {"postgresql://r@127.8.9.1:5432/db", ""},
      {"postgresql://r@[::1]:5432/db", ""},
      {"postgresql://r@localhost,/tmp:5432/db", ""},
      {"postgresql://r@db.example.com:5432/db", "require"},
      {"postgresql://r@db.example.com:5432/db?sslrootcert=/etc/ca.crt", "verify-full"},
      {"postgresql://r@10.1.2.3:5432/db", "require"},
      {"postgresql://r@127.0.0.1.example.com:5432/db", "require"},
      {"postgresql://r@localhost,db.example.com:5432/db", "require"},
      {"postgresql://r@db.example.com:5432/db?sslmode=disable", "disable"},
      {"postgresql://r@db.example.com:5432/db?sslmode=verify-ca&sslrootcert=/c", "verify-ca"},
      {"postgresql://r@localhost:5432/db?sslmode=verify-full&sslrootcert=/c", "verify-full"},
      {"postgresql://r@/tmp:5432/db?sslmode=require", "require"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(SslMode(c.url), c.mode);
  }
  // The client library's own setting is a mode asked for as well.
  setenv("PGSSLMODE", "verify-full", 1);
  // An explicit sslmode would override the environment, so the options must leave it out for the
  // library to read PGSSLMODE itself. The variable is process-wide, and left set it would change
  // the modes that later tests see.
  EXPECT_EQ(SslMode("postgresql://r@db.example.com:5432/db"), "");
  unsetenv("PGSSLMODE");
}

TEST(TlsMode, TheFilesGoToTheClientLibraryQuoted) {
  // The %26 is decoded to & after the address has been split at its own &, so a path can hold one.
  // Inside the single quotes an apostrophe and each backslash get a backslash before them:
  // C:\certs becomes C:\\certs.
  const std::string options = PostgreSqlOptions(TDbLocation::Parse(
      "postgresql://r@db.example.com:5432/db?sslrootcert=/etc/o'brien%26co/ca.crt&"
      "sslcert=C:\\certs\\me.crt&sslkey=/k/me.key&sslcrl=/k/revoked.crl"));
  // The semicolons on both sides pin the whole option, so a longer value that starts the same
  // would not match.
  EXPECT_NE(options.find(";sslmode=verify-full;"), std::string::npos) << options;
  EXPECT_NE(options.find(";sslrootcert='/etc/o\\'brien&co/ca.crt'"), std::string::npos) << options;
  EXPECT_NE(options.find(";sslcert='C:\\\\certs\\\\me.crt'"), std::string::npos) << options;
  EXPECT_NE(options.find(";sslkey='/k/me.key'"), std::string::npos) << options;
  EXPECT_NE(options.find(";sslcrl='/k/revoked.crl'"), std::string::npos) << options;
}

// Each test gets a cluster of its own, so one can end the server's sessions without disturbing
// another.
class VerifiedTls : public ScreenFixture {
 protected:
  void SetUp() override {
    // A skip here leaves cluster_ null and the test body does not run, but TearDown still does;
    // the reset there accepts null.
    if (!TTlsCluster::Available()) GTEST_SKIP() << "no PostgreSQL server programs or openssl here";
    ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
    cluster_ = std::make_unique<TTlsCluster>(TTlsCluster::TTls::On);
    cluster_->MakeSample();
  }
  void TearDown() override {
    // The base goes first, while the server that the screen is connected to still runs.
    ScreenFixture::TearDown();
    cluster_.reset();
  }
  std::unique_ptr<TTlsCluster> cluster_;
};

TEST_F(VerifiedTls, AReportPrintsThroughAConnectionWhoseServerTheAuthorityVouchesFor) {
  // The address names a user but no password, so the variable has to be set before the screen
  // opens.
  setenv("BACKOFFICE_DB_PASSWORD", TTlsCluster::kReaderPassword, 1);
  ASSERT_NO_FATAL_FAILURE(OpenScreen(
      cluster_->Url("127.0.0.1", "sslmode=verify-full&sslrootcert=" + cluster_->Authority()), ""));
  const std::string pdf = dir_.path().toStdString() + "/verified.pdf";
  // The answer for the print is given before the click that needs it.
  ASSERT_TRUE(
      Play("click depDataIni\nkey Home\ntype \"01012025\"\nclick depDataFim\nkey Home\n"
           "type \"31122026\"\nanswer print pdf \"" +
           pdf + "\"\nclick sbtPrint\nexpect param P_CDFILIAL \"0001\"\n"));
  QFile printed(QString::fromStdString(pdf));
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.read(5) == "%PDF-");
  // The server saw the host's session come through TLS (and would let in no other).
  dtmDBGeral->adcGeral->Run({}, [](const std::string& name) {
    // The false keeps Qt from opening the connection if it is closed, so the query looks at the
    // session the report used and not at a new one.
    QSqlQuery query(QSqlDatabase::database(QString::fromStdString(name), false));
    // The view has a row for each server process; the filter keeps this session's own. A failed
    // assertion leaves only the lambda, not the test.
    ASSERT_TRUE(query.exec("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()") &&
                query.next())
        << query.lastError().text().toStdString();
    EXPECT_TRUE(query.value(0).toBool());
  });
}

TEST_F(VerifiedTls, AConnectionOpenedAgainTakesThePasswordFromTheHostAndTheToolkitHoldsNone) {
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse(cluster_->Url(
                   "localhost", "sslmode=verify-full&sslrootcert=" + cluster_->Authority())),
               TTlsCluster::kReaderPassword);
  data.adcGeral->Run({}, [](const std::string& connection) {
    // Qt keeps no copy after the connection opens, so the opening after the loss further down can
    // succeed only with the password the host supplies.
    EXPECT_EQ(
        QSqlDatabase::database(QString::fromStdString(connection), false).password().toStdString(),
        "");
  });
  TComponent root(nullptr);
  auto* query = new TADOIBQuery(&root);
  query->SetADOConnection(data.adcGeral);
  query->SetSQL({"SELECT COUNT(*) AS N FROM FILIAL"});
  // Closing first makes each call run the statement on the server again instead of reading rows
  // already fetched.
  const auto count = [&] {
    query->Close();
    query->Open();
    return query->Query()->FieldByName("N")->AsString().ToUtf8();
  };
  const std::string before = count();
  // The second argument makes the server wait up to 10,000 ms for each session to end, so the next
  // count surely meets a lost connection and not one still closing.
  cluster_->RunAsAdministrator(
      "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE usename = 'reader'");
  // The first use after the loss fails with the server's reason; the connection is opened again
  // only by the use that follows.
  const std::string lost = MessageOf([&] { count(); });
  EXPECT_NE(lost.find("terminating connection due to administrator command"), std::string::npos)
      << lost;
  std::string after;
  ASSERT_NO_THROW(after = count());
  EXPECT_EQ(after, before);
}

// A name of this computer, other than localhost, that resolves to the loopback; empty when it
// has none.
std::string LoopbackName() {
  // The array starts zeroed and gethostname is given one byte less, so the name ends in a zero
  // even if it is cut.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0 || std::string(name) == "localhost") return {};
  addrinfo hints{};
  // Only IPv4 results are asked for, which is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0) return {};
  bool loopback = true;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    const auto* address = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    loopback = loopback && (ntohl(address->sin_addr.s_addr) >> 24) == 127;
  }
  freeaddrinfo(found);
  return loopback ? name : "";
}

// The address settings and the expected words are functions because the authority's path is known
// only once the case's cluster exists, long after this table is built.
struct TRefusal {
  const char* name;
  TTlsCluster::TTls tls;
  bool byName;  // the server named by a name of this computer other than localhost
  std::function<std::string(const TTlsCluster&)> query;
  // What the refusal says: the host's words, then the engine's.
  std::function<std::string(const TTlsCluster&)> says;
  const char* engineSays;
};

void PrintTo(const TRefusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

const TRefusal kRefusals[] = {
    {"ACertificateThatTheNamedAuthorityDidNotSign", TTlsCluster::TTls::On, false,
     [](const TTlsCluster& c) { return "sslmode=verify-full&sslrootcert=" + c.OtherAuthority(); },
     [](const TTlsCluster& c) {
       return " com TLS verify-full e a autoridade " + c.OtherAuthority() + ": ";
     },
     "certificate verify failed"},
    {"ACertificateThatTheNamedAuthorityDidNotSignForVerifyCa", TTlsCluster::TTls::On, false,
     [](const TTlsCluster& c) { return "sslmode=verify-ca&sslrootcert=" + c.OtherAuthority(); },
     [](const TTlsCluster& c) {
       return " com TLS verify-ca e a autoridade " + c.OtherAuthority() + ": ";
     },
     "certificate verify failed"},
    {"AServerWithoutTlsWhenTlsIsRequired", TTlsCluster::TTls::Off, false,
     [](const TTlsCluster&) { return std::string("sslmode=require"); },
     [](const TTlsCluster&) { return std::string(" com TLS require: "); }, "SSL"},
    {"AServerWithoutTlsByDefaultOverTcpToAnotherName", TTlsCluster::TTls::Off, true,
     [](const TTlsCluster&) { return std::string(); },
     [](const TTlsCluster&) { return std::string(" com TLS require: "); }, "SSL"},
};

class RefusedTls : public ::testing::TestWithParam<TRefusal> {};

TEST_P(RefusedTls, TheConnectionIsRefusedSayingWhichTlsWasAskedForAndTheEngineReason) {
  if (!TTlsCluster::Available()) GTEST_SKIP() << "no PostgreSQL server programs or openssl here";
  const TRefusal& refusal = GetParam();
  const std::string host = refusal.byName ? LoopbackName() : "127.0.0.1";
  // Only a byName case can get here with an empty host.
  if (host.empty()) GTEST_SKIP() << "this computer has no name that resolves to the loopback";
  TTlsCluster cluster(refusal.tls);
  cluster.MakeSample();
  const std::string url = cluster.Url(host, refusal.query(cluster));
  TdtmDBGeral data(nullptr);
  const std::string message =
      MessageOf([&] { data.Connect(TDbLocation::Parse(url), TTlsCluster::kReaderPassword); });
  const std::string opening =
      "Não foi possível abrir o banco de dados " + TDbLocation::Parse(url).Describe();
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // message begins with the host's words. The engine's part varies, so it is looked for anywhere.
  EXPECT_EQ(message.rfind(opening + refusal.says(cluster), 0), 0u) << message;
  EXPECT_NE(message.find(refusal.engineSays), std::string::npos) << message;
  EXPECT_FALSE(data.adcGeral->Connected());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedTls, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FirebirdWire, AServerThatDoesNotEncryptTheConnectionIsRefused) {
  if (!EngineAvailable(TTestEngine::FirebirdServer) || !TFirebirdServer::Available()) {
    GTEST_SKIP() << "no Firebird server here: the test script starts it";
  }
  // The test script's server encrypts: its connection opens.
  const std::string encrypted = FixtureUrl(TTestEngine::FirebirdServer);
  {
    TdtmDBGeral data(nullptr);
    // This shows that an encrypted connection passes the same check, so the refusal below comes
    // from the missing encryption.
    EXPECT_NO_THROW(data.Connect(TDbLocation::Parse(encrypted), ReadPassword(THostOptions{})));
  }
  TFirebirdServer plain("WireCrypt = Disabled");
  const std::string file = plain.DataFolder() + "/plain.fdb";
  const TDbLocation admin = TDbLocation::Parse("firebird://SYSDBA@" + plain.Server() + file);
  // The database is made by the administrator, because the reader used for the refusal does not
  // exist on this new server yet.
  sample::CreateFirebirdDatabase(admin.EngineHost() + ":" + file, "SYSDBA",
                                 plain.AdministratorPassword());
  {
    // The block ends the last handle on this connection before removeDatabase, which needs it out
    // of use.
    QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "plain-server-setup");
    db.setHostName(QString::fromStdString(admin.EngineHost()));
    db.setDatabaseName(QString::fromStdString(file));
    ASSERT_TRUE(db.open("SYSDBA", QString::fromStdString(plain.AdministratorPassword())))
        << db.lastError().text().toStdString();
    // The user has to exist before GrantReader, and so do the tables it grants on, which sets the
    // order of these three steps.
    QSqlQuery(db).exec("CREATE USER PLAIN_READER PASSWORD 'leitura' USING PLUGIN Srp");
    sample::MakeEmptySchema(db);
    sample::GrantReader(db, "PLAIN_READER");
    db.close();
  }
  QSqlDatabase::removeDatabase("plain-server-setup");
  const std::string url = "firebird://PLAIN_READER@" + plain.Server() + file;
  TdtmDBGeral data(nullptr);
  // The login and the grants are in place, so what remains to refuse is the unencrypted
  // connection, and the whole message is compared.
  const std::string message = MessageOf([&] { data.Connect(TDbLocation::Parse(url), "leitura"); });
  EXPECT_EQ(message, "A conexão com o banco de dados " + url +
                         " não é cifrada: o servidor Firebird precisa de WireCrypt = Required "
                         "(ou Enabled) no seu firebird.conf.");
  // The refusal must not leave the connection open behind the exception.
  EXPECT_FALSE(data.dtbGeral->Connected());
}
}  // namespace

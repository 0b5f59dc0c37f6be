// The host refuses to start through an account that may do what its guards cannot stop: on
// PostgreSQL a superuser or a member of one, and a member of the roles that read and write the
// server's files or run its programs; on Firebird SYSDBA, the database's owner, and an account
// that may advance a generator, itself or through a procedure it may run. The real program exits
// with 2 and one line that names the account and what it may do.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <string>

#include "GuardedDatabase.h"
#include "sample/FirebirdDatabase.h"

namespace {
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The address of the guarded database through another account of the engine's own.
std::string As(TTestEngine engine, const std::string& account) {
  const std::string reader = GuardedReaderUrl(engine);
  const std::string user = TDbLocation::Parse(reader).user;
  return reader.substr(0, reader.find(user)) + account +
         reader.substr(reader.find(user) + user.size());
}

struct TRefusal {
  const char* name;
  TTestEngine engine;
  // The address, and the account as the engine names it in the message.
  std::function<std::pair<std::string, std::string>(const std::string& folder)> account;
  const char* what;
};

// An account of the test's own with those grants, named as the engine names it.
std::pair<std::string, std::string> Made(TTestEngine engine, const std::string& name,
                                         const std::vector<std::string>& grants) {
  const std::string url = GuardedAccountUrl(engine, name, grants);
  std::string user = TDbLocation::Parse(url).user;
  if (HostEngine(engine) == TDbEngine::Firebird) {
    for (char& c : user) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return {url, user};
}

const TRefusal kRefusals[] = {
    {"PostgreSqlSuperuser", TTestEngine::PostgreSQL,
     [](const std::string&) {
       const std::string administrator = Env("BACKOFFICE_TEST_PG_USER");
       return std::make_pair(As(TTestEngine::PostgreSQL, administrator), administrator);
     },
     "é superusuário"},
    {"PostgreSqlMemberOfASuperuser", TTestEngine::PostgreSQL,
     [](const std::string&) {
       return Made(TTestEngine::PostgreSQL, "superior",
                   {"GRANT " + Env("BACKOFFICE_TEST_PG_USER") + " TO %1"});
     },
     nullptr},
    {"PostgreSqlServerFilesWriter", TTestEngine::PostgreSQL,
     [](const std::string&) {
       return Made(TTestEngine::PostgreSQL, "files", {"GRANT pg_write_server_files TO %1"});
     },
     "é membro de pg_write_server_files"},
    {"PostgreSqlServerFilesReader", TTestEngine::PostgreSQL,
     [](const std::string&) {
       return Made(TTestEngine::PostgreSQL, "reading", {"GRANT pg_read_server_files TO %1"});
     },
     "é membro de pg_read_server_files"},
    // A member that does not inherit the role's rights may still take the role.
    {"PostgreSqlProgramRunnerWithoutInheritance", TTestEngine::PostgreSQL,
     [](const std::string&) {
       return Made(TTestEngine::PostgreSQL, "programs",
                   {"ALTER ROLE %1 NOINHERIT", "GRANT pg_execute_server_program TO %1"});
     },
     "é membro de pg_execute_server_program"},
    {"FirebirdSysdba", TTestEngine::Firebird,
     [](const std::string&) {
       return std::make_pair(As(TTestEngine::Firebird, "SYSDBA"), std::string("SYSDBA"));
     },
     "é o administrador do servidor (SYSDBA)"},
    {"FirebirdOwner", TTestEngine::Firebird,
     [](const std::string& folder) {
       const std::string file = folder + "/owned.fdb";
       sample::CreateFirebirdDatabase(file, "DONA", "");
       return std::make_pair("firebird:DONA@" + file, std::string("DONA"));
     },
     "é a dona do banco de dados"},
    {"FirebirdGeneratorUser", TTestEngine::Firebird,
     [](const std::string&) {
       return Made(TTestEngine::Firebird, "GERADOR",
                   {"GRANT USAGE ON SEQUENCE GUARDED_SEQ TO USER %1"});
     },
     "pode avançar o gerador GUARDED_SEQ"},
    {"FirebirdProcedureThatAdvancesAGenerator", TTestEngine::Firebird,
     [](const std::string&) {
       return Made(TTestEngine::Firebird, "PROCEDIMENTO",
                   {"GRANT EXECUTE ON PROCEDURE NEXT_GUARDED TO USER %1"});
     },
     "pode avançar o gerador GUARDED_SEQ"},
    {"FirebirdServerSysdba", TTestEngine::FirebirdServer,
     [](const std::string&) {
       return std::make_pair(As(TTestEngine::FirebirdServer, Env("BACKOFFICE_TEST_FB_USER")),
                             Env("BACKOFFICE_TEST_FB_USER"));
     },
     "é o administrador do servidor (SYSDBA)"},
    {"FirebirdServerGeneratorUser", TTestEngine::FirebirdServer,
     [](const std::string&) {
       return Made(TTestEngine::FirebirdServer, "GERADOR",
                   {"GRANT USAGE ON SEQUENCE GUARDED_SEQ TO USER %1"});
     },
     "pode avançar o gerador GUARDED_SEQ"},
};

void PrintTo(const TRefusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

class AccountRefusal : public ::testing::TestWithParam<TRefusal> {};

TEST_P(AccountRefusal, TheHostExitsWithOneLineNamingTheAccountAndWhatItMayDo) {
  const TRefusal& refusal = GetParam();
  if (!EngineAvailable(refusal.engine)) GTEST_SKIP() << "the test script starts this engine";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto [url, account] = refusal.account(folder.path().toStdString());
  const std::string what =
      refusal.what ? refusal.what
                   : "é membro de " + Env("BACKOFFICE_TEST_PG_USER") + ", um superusuário";
  // The administrator's password on the Firebird server; the accounts made here take the one
  // already in the environment.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (account == Env("BACKOFFICE_TEST_FB_USER") && refusal.engine == TTestEngine::FirebirdServer)
    environment.insert("BACKOFFICE_DB_PASSWORD",
                       QString::fromStdString(Env("BACKOFFICE_TEST_FB_PASSWORD")));
  environment.insert("XDG_CONFIG_HOME", folder.path());
  QProcess host;
  host.setProcessEnvironment(environment);
  // An empty script ends a host that starts.
  host.start(QCoreApplication::applicationDirPath() + "/backoffice",
             {"-platform", "offscreen", "--db", QString::fromStdString(url), "--reports",
              folder.path(), "--script", "/dev/null"});
  ASSERT_TRUE(host.waitForFinished(60000)) << "the host still ran after 60 seconds";
  const std::string errors = host.readAllStandardError().toStdString();
  EXPECT_EQ(host.exitCode(), 2) << errors;
  EXPECT_EQ(errors, "backoffice: A conta " + account + " do " +
                        EngineName(HostEngine(refusal.engine)) + " " + what +
                        ": o sistema só lê e não se conecta com uma conta que pode mais do que "
                        "ler.\n");
}

INSTANTIATE_TEST_SUITE_P(Accounts, AccountRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });
}  // namespace

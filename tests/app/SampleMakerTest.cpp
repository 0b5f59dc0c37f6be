// --make-sample on the test PostgreSQL cluster through a writing account of limited rights: what
// the account lacks is named before anything is written, and the sample, its reading account
// included, is made whole or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineDatabase.h"
#include "app/Options.h"
#include "app/SampleMaker.h"

namespace {
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class SampleMaker : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EngineAvailable(TTestEngine::PostgreSQL)) {
      GTEST_SKIP() << "no PostgreSQL here: the test script starts it";
    }
  }
  void TearDown() override {
    for (const std::string& database : databases_)
      RunAsPostgreSqlAdministrator("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    for (const std::string& role : roles_)
      RunAsPostgreSqlAdministrator("DROP ROLE IF EXISTS " + role);
  }

  // A name of this test's own on the shared cluster.
  std::string Name(const char* kind) {
    return std::string("maker_") + kind + "_" + std::to_string(getpid()) + "_" +
           std::to_string(++names_);
  }
  // A login role of the test's, with the attributes given.
  std::string Role(const std::string& attributes) {
    std::string role = Name("role");
    RunAsPostgreSqlAdministrator("CREATE ROLE " + role + " LOGIN " + attributes);
    roles_.push_back(role);
    return role;
  }
  // The writer: a login role with the attributes given and CREATE on a new empty database, which
  // it owns (and so may create tables in its schema public) when owner is true.
  void MakeWriter(const std::string& attributes, bool owner) {
    writer_ = Role(attributes);
    database_ = Name("db");
    RunAsPostgreSqlAdministrator("CREATE DATABASE " + database_ + " TEMPLATE template0" +
                                 (owner ? " OWNER " + writer_ : std::string()));
    databases_.push_back(database_);
    RunAsPostgreSqlAdministrator("GRANT CREATE ON DATABASE " + database_ + " TO " + writer_);
  }
  std::string Url() const {
    return "postgresql://" + writer_ + "@" + Env("BACKOFFICE_TEST_PG_SOCKET") + ":" +
           Env("BACKOFFICE_TEST_PG_PORT") + "/" + database_;
  }
  // Makes the tiny sample through the writer, with the reading account when one is given: the
  // message of its refusal, or empty when the sample was made.
  std::string Make(const std::string& reader) {
    THostOptions options;
    options.db = Url();
    options.makeSample = true;
    options.sampleSize = "tiny";
    options.reader = reader;
    try {
      EXPECT_EQ(MakeSampleDatabase(options), 0);
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  int Tables() {
    return std::stoi(PostgreSqlAdministratorValue(
        "SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'", database_));
  }
  static bool RoleExists(const std::string& role) {
    return PostgreSqlAdministratorValue("SELECT COUNT(*) FROM pg_roles WHERE rolname = '" + role +
                                        "'") == "1";
  }
  std::string Refusal(const std::string& lacking) const {
    return "Não foi possível criar a amostra em " + Url() + ": a conta não tem " + lacking +
           "; nada foi gravado.";
  }

  std::string writer_;
  std::string database_;
  std::vector<std::string> databases_;
  std::vector<std::string> roles_;
  int names_ = 0;
};

// Setting up the reader takes a superuser: one that may create roles is not enough.
TEST_F(SampleMaker, AReaderAskedOfAnAccountThatIsNoSuperuserIsRefusedBeforeItWrites) {
  for (const char* attributes : {"", "CREATEROLE"}) {
    SCOPED_TRACE(attributes);
    MakeWriter(attributes, true);
    const std::string reader = Name("reader");
    roles_.push_back(reader);
    EXPECT_EQ(Make(reader), Refusal("o atributo SUPERUSER, que --reader " + reader +
                                    " pede para criar a conta de leitura e tirar de PUBLIC "
                                    "pg_terminate_backend e pg_cancel_backend"));
    EXPECT_EQ(Tables(), 0);
    EXPECT_FALSE(RoleExists(reader));
    // Nothing stands in the way of the sample without the reader.
    EXPECT_EQ(Make(""), "");
    EXPECT_EQ(Tables(), 11);
  }
}

TEST_F(SampleMaker, AnAccountThatMayNotCreateTablesInTheSchemaIsRefusedBeforeItWrites) {
  MakeWriter("CREATEROLE", false);
  const std::string reader = Name("reader");
  roles_.push_back(reader);
  EXPECT_EQ(Make(reader), Refusal("o privilégio CREATE no esquema public, onde as tabelas da "
                                  "amostra ficam"));
  EXPECT_EQ(Tables(), 0);
  EXPECT_FALSE(RoleExists(reader));
}

// A reader that cannot be set up (a role the server reserves, whose settings no one may alter)
// fails the sample when it is granted: the tables go with it, and a try with another reader works.
TEST_F(SampleMaker, ASampleWhoseReaderCannotBeSetUpLeavesNothingBehind) {
  MakeWriter("SUPERUSER", true);
  EXPECT_NE(Make("pg_signal_backend"), "");
  EXPECT_EQ(Tables(), 0);
  const std::string reader = Name("reader");
  roles_.push_back(reader);
  EXPECT_EQ(Make(reader), "");
  EXPECT_EQ(Tables(), 11);
  EXPECT_TRUE(RoleExists(reader));
}

// A sample on a Firebird server that fails once the server has made its database (here for a
// reading account whose name no engine takes) leaves no database there, and says why; the same
// file is then made whole.
TEST(SampleMakerOnAFirebirdServer, ASampleThatFailsLeavesNoDatabaseThere) {
  if (!EngineAvailable(TTestEngine::FirebirdServer)) {
    GTEST_SKIP() << "no Firebird server here: the test script starts it";
  }
  const std::string file =
      Env("BACKOFFICE_TEST_FB_DIR") + "/maker_" + std::to_string(getpid()) + ".fdb";
  THostOptions options;
  options.db = "firebird://" + Env("BACKOFFICE_TEST_FB_USER") + "@" +
               Env("BACKOFFICE_TEST_FB_SERVER") + file;
  options.makeSample = true;
  options.sampleSize = "tiny";
  options.reader = "RDB$ADMIN";
  // The administrator's password, where the host looks first.
  const std::string saved = Env("BACKOFFICE_DB_PASSWORD");
  setenv("BACKOFFICE_DB_PASSWORD", Env("BACKOFFICE_TEST_FB_PASSWORD").c_str(), 1);
  std::string refusal;
  try {
    MakeSampleDatabase(options);
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  EXPECT_EQ(refusal,
            "O nome de conta RDB$ADMIN não é um nome simples (letras, algarismos e _, no máximo "
            "31).");
  EXPECT_FALSE(std::filesystem::exists(file));
  options.reader.clear();
  EXPECT_EQ(MakeSampleDatabase(options), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  setenv("BACKOFFICE_DB_PASSWORD", saved.c_str(), 1);
}
}  // namespace

// A lookup whose text the engine cannot run: the error names the query and carries the engine's
// own message, and the query stays closed until a text that runs opens it.
#include "FixtureDatabase.h"
#include "ScreenFixture.h"
#include "rtl/Exceptions.h"

namespace {
struct WrongDialectCase {
  const char* name;
  TTestEngine engine;
  const char* dialect;
  const char* query;
  std::vector<std::pair<const char*, const char*>> params;
  const char* engineWords;  // what the engine's own message says, in any letter case
};

const WrongDialectCase kCases[] = {
    {"SqliteLacksCharindex",
     TTestEngine::SQLite,
     "mssql",
     "qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", ""}, {"P_TCDLOJA", "T"}},
     "no such function: CHARINDEX"},
    {"PostgreSqlLacksParam",
     TTestEngine::PostgreSQL,
     "interbase",
     "qryQtdeCliente",
     {{"P_CDCLIENTE", "000001"}},
     "param"},
    {"FirebirdLacksRtrim",
     TTestEngine::Firebird,
     "mssql",
     "qryTipoConsCli",
     {{"P_CDCLIENTE", "000001"}},
     "RTRIM"},
    {"FirebirdServerLacksRtrim",
     TTestEngine::FirebirdServer,
     "mssql",
     "qryTipoConsCli",
     {{"P_CDCLIENTE", "000001"}},
     "RTRIM"},
};

void PrintTo(const WrongDialectCase& c, std::ostream* out) {
  *out << c.name;
}

class WrongDialect : public ScreenFixture, public ::testing::WithParamInterface<WrongDialectCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(OpenScreenOn(
        GetParam().engine, [] { return FixtureUrl(GetParam().engine); }, GetParam().dialect));
  }
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST_P(WrongDialect, TheErrorNamesTheQueryAndTheEngineErrorAndTheQueryStaysClosed) {
  const WrongDialectCase& c = GetParam();
  auto* query = Screen<TADOIBQuery>(c.query);
  ASSERT_NE(query, nullptr);
  try {
    OpenWith(*query, c.params);
    FAIL() << "the text of the wrong dialect ran";
  } catch (const EDatabaseError& e) {
    const std::string message = Utf8(e.Message());
    EXPECT_EQ(message.rfind(std::string(c.query) + ": ", 0), 0u) << message;
    EXPECT_NE(Upper(message).find(Upper(c.engineWords)), std::string::npos) << message;
  }
  EXPECT_FALSE(query->Active());
  EXPECT_TRUE(query->IsEmpty());
  EXPECT_THROW(query->Query()->Fields(0)->AsString(), EDatabaseError);
  // The next Open runs the text afresh: the default text runs on every engine here.
  dtmDBGeral->ForceDialect(HostEngine(c.engine) == TDbEngine::Firebird ? TSqlDialect::InterBase
                                                                       : TSqlDialect::Default);
  ASSERT_NO_THROW(OpenWith(*query, c.params));
  EXPECT_TRUE(query->Active());
  EXPECT_FALSE(query->IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, WrongDialect, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });
}  // namespace

// The screen's nine lookup queries on every engine, each in the dialect text that runs there: the
// default and Oracle texts on SQLite and PostgreSQL, the InterBase text on Firebird, and the
// Microsoft SQL Server text on PostgreSQL, where the sample defines CHARINDEX and a text '+' as
// that dialect has them. The same fixture gives the same rows everywhere.
#include "FixtureDatabase.h"
#include "ScreenFixture.h"
#include "qsl/SqlParameters.h"

namespace {
// Runs each test once per entry of kEngines: the fixture opens the screen on that engine with its
// dialect, and the test sets parameters on the screen's own query components, opens them and
// compares one column with rows written out by hand. All entries share the same expected rows, so
// a dialect text that answers differently fails under its engine's name. Within a test the query
// components are used again from case to case, so each case gives every parameter its query
// declares; a value left out could remain from the case before.
struct EngineCase {
  // Becomes the last part of the test's name, so it must be unique in kEngines and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  TTestEngine engine;
  const char* dialect;  // forced dialect, or empty for the engine's own
};

// Each entry runs all four parameterized tests, so the nine entries make 36 tests; a new engine or
// dialect needs only a row here.
const EngineCase kEngines[] = {
    {"SqliteDefault", TTestEngine::SQLite, ""},
    {"SqliteOracle", TTestEngine::SQLite, "oracle"},
    {"PostgreSqlDefault", TTestEngine::PostgreSQL, ""},
    {"PostgreSqlOracle", TTestEngine::PostgreSQL, "oracle"},
    {"PostgreSqlMssql", TTestEngine::PostgreSQL, "mssql"},
    {"PgBouncerDefault", TTestEngine::PgBouncer, ""},
    {"PgStandbyDefault", TTestEngine::PgStandby, ""},
    {"FirebirdInterBase", TTestEngine::Firebird, ""},
    {"FirebirdServerInterBase", TTestEngine::FirebirdServer, ""},
};

// GoogleTest finds this overload through the argument's namespace and prints the name in its
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const EngineCase& c, std::ostream* out) {
  *out << c.name;
}

// Only the parameter interface is added, because ScreenFixture already is a GoogleTest fixture;
// TestWithParam would bring in a second Test base.
class LookupQueries : public ScreenFixture, public ::testing::WithParamInterface<EngineCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
    // The address goes in as a function, which leaves the call to OpenScreenOn. The lambda needs
    // no capture because GetParam is static.
    ASSERT_NO_FATAL_FAILURE(OpenScreenOn(
        GetParam().engine, [] { return FixtureUrl(GetParam().engine); }, GetParam().dialect));
  }
};

// One opening of one query. The text in what only labels a failure; params are set by name, so
// their order here is free.
struct LookupCase {
  const char* what;
  const char* query;
  std::vector<std::pair<const char*, const char*>> params;
  const char* column;
  // The exact rows in their exact order, so the sort order is tested as well. For qryTipoConsCli
  // with "000001,000010" the first customer brings 01 and 02, the second 03, and the result must
  // be 01, 02, 03.
  std::vector<std::string> rows;
};

const LookupCase kLookups[] = {
    {"the all marker lists every branch in code order",
     "qryFilial",
     {{"P_CDFILIAL", ""}, {"P_TCDFILIAL", "T"}},
     "CDFILIAL",
     {"0001", "0002", "0010"}},
    {"a code finds its branch",
     "qryFilial",
     {{"P_CDFILIAL", "0002"}, {"P_TCDFILIAL", ""}},
     "CDFILIAL",
     {"0002"}},
    {"a code that is part of other codes finds no branch",
     "qryFilial",
     {{"P_CDFILIAL", "000"}, {"P_TCDFILIAL", ""}},
     "CDFILIAL",
     {}},
    {"the stores of the branch",
     "qryLoja",
     {{"P_CDFILIAL", "0001"}, {"P_TCDFILIAL", ""}},
     "CDLOJA",
     {"01", "02", "10"}},
    {"a branch without stores has none",
     "qryLoja",
     {{"P_CDFILIAL", "0010"}, {"P_TCDFILIAL", ""}},
     "CDLOJA",
     {}},
    {"a branch that does not exist has no stores",
     "qryLoja",
     {{"P_CDFILIAL", "9999"}, {"P_TCDFILIAL", ""}},
     "CDLOJA",
     {}},
    {"all stores: every register open for sales, keyed by branch and register",
     "qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", ""}, {"P_TCDLOJA", "T"}},
     "CAIXA",
     {"0001001", "0001003", "0001004"}},
    {"a chosen store: its registers",
     "qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", "02"}, {"P_TCDLOJA", ""}},
     "CAIXA",
     {"0001003"}},
    {"an empty selection without the marker: no register",
     "qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", ""}, {"P_TCDLOJA", ""}},
     "CAIXA",
     {}},
    {"two stores chosen: the registers of both",
     "qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", "01,10"}, {"P_TCDLOJA", ""}},
     "CAIXA",
     {"0001001", "0001004"}},
    {"store codes run together without a comma are no store",
     "qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", "0102"}, {"P_TCDLOJA", ""}},
     "CAIXA",
     {}},
    {"the same store code in another branch",
     "qryCaixa",
     {{"P_CDFILIAL", "0002"}, {"P_CDLOJA", "01"}, {"P_TCDLOJA", ""}},
     "CAIXA",
     {"0002001"}},
    {"the customers of the branch",
     "qryCliente",
     {{"P_CDFILIAL", "0001"}},
     "CDCLIENTE",
     {"000001", "000010", "000100"}},
    {"the services of the branch",
     "qryServico",
     {{"P_CDFILIAL", "0001"}},
     "CDSERVFILI",
     {"00001", "00002"}},
    {"one customer chosen", "qryQtdeCliente", {{"P_CDCLIENTE", "000010"}}, "QTDE", {"1"}},
    {"a code that only contains chosen codes counts none",
     "qryQtdeCliente",
     {{"P_CDCLIENTE", "0000010"}},
     "QTDE",
     {"0"}},
    {"two customers of two branches",
     "qryQtdeCliente",
     {{"P_CDCLIENTE", "000002,000001"}},
     "QTDE",
     {"2"}},
    {"an empty selection counts none", "qryQtdeCliente", {{"P_CDCLIENTE", ""}}, "QTDE", {"0"}},
    {"every consumer type", "qryTipoCons", {}, "CDTIPOCONS", {"01", "02", "03"}},
    {"the chosen customer's own types",
     "qryTipoConsCli",
     {{"P_CDCLIENTE", "000001"}},
     "CDTIPOCONS",
     {"01", "02"}},
    {"the types of every customer chosen",
     "qryTipoConsCli",
     {{"P_CDCLIENTE", "000001,000010"}},
     "CDTIPOCONS",
     {"01", "02", "03"}},
    {"the branch's types", "qryTipoConsFili", {{"P_CDFILIAL", "0001"}}, "CDTIPOCONS", {"01", "03"}},
    {"a branch without types has none",
     "qryTipoConsFili",
     {{"P_CDFILIAL", "0010"}},
     "CDTIPOCONS",
     {}},
};

TEST_P(LookupQueries, EveryQueryFindsItsRowsWithItsParameters) {
  for (const LookupCase& c : kLookups) {
    SCOPED_TRACE(std::string(c.query) + ": " + c.what);
    auto* query = Screen<TADOIBQuery>(c.query);
    ASSERT_NE(query, nullptr);
    ASSERT_NO_THROW(OpenWith(*query, c.params));
    EXPECT_EQ(Column(*query, c.column), c.rows);
    // A count with no match still returns one row: qryQtdeCliente gives "0" for an empty selection
    // and is not empty. Only cases with no rows at all expect IsEmpty to be true.
    EXPECT_EQ(query->IsEmpty(), c.rows.empty());
  }
}

TEST_P(LookupQueries, TextsKeepTheirAccentedLetters) {
  auto* types = Screen<TADOIBQuery>("qryTipoCons");
  ASSERT_NO_THROW(OpenWith(*types, {}));
  // The names are not in alphabetical order: they follow the codes 01, 02 and 03 that this query
  // lists in kLookups.
  EXPECT_EQ(Column(*types, "NMTIPOCONS"),
            (std::vector<std::string>{"Varejo", "Atacado", "Funcion\xC3\xA1rio"}));
  auto* registers = Screen<TADOIBQuery>("qryCaixa");
  ASSERT_NO_THROW(
      OpenWith(*registers, {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", "02"}, {"P_TCDLOJA", ""}}));
  // Store 02 of branch 0001 has the single register 0001003, so each of the two name columns holds
  // one value.
  EXPECT_EQ(Column(*registers, "NMCAIXA"), std::vector<std::string>{"Caixa Tr\xC3\xAAs"});
  EXPECT_EQ(Column(*registers, "NMLOJA"), std::vector<std::string>{"Loja Dois"});
}

// qryCaixa declares P_CDLOJA first, the order of its InterBase text; its other texts name
// P_CDFILIAL first. Each place takes the value of its own name.
TEST_P(LookupQueries, RegisterSearchBindsEachPlaceByName) {
  auto* query = Screen<TADOIBQuery>("qryCaixa");
  ASSERT_NE(query, nullptr);
  TParams* params = query->GetIBParams();
  // Must stop the test on a mismatch, since the next lines index the list.
  ASSERT_EQ(params->Count(), 3);
  EXPECT_EQ(params->Items(0)->Name(), AnsiString("P_CDLOJA"));
  EXPECT_EQ(params->Items(1)->Name(), AnsiString("P_CDFILIAL"));
  AnsiString defaultText;
  // The line break keeps the last word of one line from running into the first word of the next,
  // which could change a parameter's name.
  for (const AnsiString& line : query->SQL()) defaultText += line + "\n";
  // The list and the default text disagree on the first two names. Binding by position would put
  // P_CDLOJA's value in the branch's place, and the search below would look for store 0002 in
  // branch 01.
  EXPECT_EQ(ParameterNames(defaultText),
            (std::vector<AnsiString>{"P_CDFILIAL", "P_CDLOJA", "P_TCDLOJA"}));

  // The register search writes the stores pair through the Variant setter.
  query->Close();
  query->ParamByName("P_CDFILIAL")->SetAsString("0002");
  query->ParamByName("P_CDLOJA")->SetValue(Variant(AnsiString("01")));
  query->ParamByName("P_TCDLOJA")->SetValue(Variant(AnsiString("")));
  ASSERT_NO_THROW(query->Open());
  // The key is the four-character branch code followed by the register code: 0002 and 001.
  EXPECT_EQ(Column(*query, "CAIXA"), std::vector<std::string>{"0002001"});
  EXPECT_EQ(Column(*query, "NMCAIXA"), std::vector<std::string>{"Caixa Norte"});
}

// Shaped like LookupCase, but the values hold SQL syntax. The rows are those that the value finds
// when it is compared as mere characters.
struct PlainTextCase {
  const char* what;
  const char* query;
  std::vector<std::pair<const char*, const char*>> params;
  const char* column;
  std::vector<std::string> rows;
};

const PlainTextCase kPlainText[] = {
    {"a branch code with a quote and OR",
     "qryFilial",
     {{"P_CDFILIAL", "0001' OR '1'='1"}, {"P_TCDFILIAL", ""}},
     "CDFILIAL",
     {}},
    {"a marker that only starts with T",
     "qryFilial",
     {{"P_CDFILIAL", ""}, {"P_TCDFILIAL", "T' OR 'x'='x"}},
     "CDFILIAL",
     {}},
    {"a branch code with a semicolon and a statement",
     "qryLoja",
     {{"P_CDFILIAL", "0001; DELETE FROM LOJA"}, {"P_TCDFILIAL", ""}},
     "CDLOJA",
     {}},
    {"a selection with SQL words around a store code finds that store",
     "qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", "x'); DELETE FROM CAIXA; --,02"}, {"P_TCDLOJA", ""}},
     "CAIXA",
     {"0001003"}},
    {"a customer selection with a quote counts the code it holds",
     "qryQtdeCliente",
     {{"P_CDCLIENTE", "000001,' OR 1=1 --"}},
     "QTDE",
     {"1"}},
    {"a comment mark in a selection is text",
     "qryTipoConsCli",
     {{"P_CDCLIENTE", "/*,000010,*/"}},
     "CDTIPOCONS",
     {"03"}},
};

TEST_P(LookupQueries, ValuesWithQuotesSemicolonsAndSqlWordsArePlainText) {
  for (const PlainTextCase& c : kPlainText) {
    SCOPED_TRACE(std::string(c.query) + ": " + c.what);
    auto* query = Screen<TADOIBQuery>(c.query);
    ASSERT_NE(query, nullptr);
    ASSERT_NO_THROW(OpenWith(*query, c.params));
    EXPECT_EQ(Column(*query, c.column), c.rows);
  }
  // Nothing was run but the lookups: every row is still there.
  auto* registers = Screen<TADOIBQuery>("qryCaixa");
  ASSERT_NO_THROW(
      OpenWith(*registers, {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", ""}, {"P_TCDLOJA", "T"}}));
  // The three registers of branch 0001 that kLookups expects, 0001001, 0001003 and 0001004. One of
  // the values above spells out a DELETE on CAIXA, so a lower count would mean that it had run.
  EXPECT_EQ(registers->Query()->RecordCount(), 3);
}

// The last argument turns an entry into a test name, giving for example
// Engines/LookupQueries.TextsKeepTheirAccentedLetters/SqliteOracle, where GoogleTest would
// otherwise use the entry's index.
INSTANTIATE_TEST_SUITE_P(Engines, LookupQueries, ::testing::ValuesIn(kEngines),
                         [](const auto& test) { return std::string(test.param.name); });
}  // namespace

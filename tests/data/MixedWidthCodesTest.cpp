// Selections over codes of different widths, where one code is the start of another: every
// lookup that tests a list takes a code only when it is one whole item of the selection, in each
// dialect text on the engine that runs it, over code columns of varying and of fixed length.
#include "MixedWidthDatabase.h"
#include "ScreenFixture.h"
#include "rtl/Exceptions.h"

namespace {
struct MixedCase {
  const char* name;
  TTestEngine engine;
  const char* dialect;  // forced dialect, or empty for the engine's own
  TCodeColumns columns;
};

std::vector<MixedCase> Cases() {
  std::vector<MixedCase> cases;
  for (TCodeColumns columns : {TCodeColumns::Varying, TCodeColumns::Fixed}) {
    cases.push_back({"SqliteDefault", TTestEngine::SQLite, "", columns});
    cases.push_back({"SqliteOracle", TTestEngine::SQLite, "oracle", columns});
    cases.push_back({"PostgreSqlDefault", TTestEngine::PostgreSQL, "", columns});
    cases.push_back({"PostgreSqlOracle", TTestEngine::PostgreSQL, "oracle", columns});
    cases.push_back({"PostgreSqlMssql", TTestEngine::PostgreSQL, "mssql", columns});
    cases.push_back({"FirebirdInterBase", TTestEngine::Firebird, "", columns});
    cases.push_back({"FirebirdServerInterBase", TTestEngine::FirebirdServer, "", columns});
  }
  return cases;
}

void PrintTo(const MixedCase& c, std::ostream* out) {
  *out << c.name << CodeColumnsName(c.columns);
}

class MixedWidthCodes : public ScreenFixture, public ::testing::WithParamInterface<MixedCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(OpenScreenOn(
        GetParam().engine, [] { return MixedWidthUrl(GetParam().engine, GetParam().columns); },
        GetParam().dialect));
  }
  // A fixed-length column comes back padded on some engines; the pick list keys drop the blanks.
  static std::vector<std::string> Codes(TADOIBQuery& query, const char* column) {
    std::vector<std::string> rows = Column(query, column);
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    return rows;
  }
};

struct SelectionCase {
  const char* query;
  std::vector<std::pair<const char*, const char*>> params;
  const char* column;
  std::vector<std::string> rows;
};

const SelectionCase kSelections[] = {
    {"qryQtdeCliente", {{"P_CDCLIENTE", "C12"}}, "QTDE", {"1"}},
    {"qryQtdeCliente", {{"P_CDCLIENTE", "C1"}}, "QTDE", {"1"}},
    {"qryQtdeCliente", {{"P_CDCLIENTE", "C123"}}, "QTDE", {"1"}},
    {"qryQtdeCliente", {{"P_CDCLIENTE", "C1,C123"}}, "QTDE", {"2"}},
    {"qryQtdeCliente", {{"P_CDCLIENTE", "C12,C123"}}, "QTDE", {"2"}},
    {"qryQtdeCliente", {{"P_CDCLIENTE", "C1,C12,C123"}}, "QTDE", {"3"}},
    {"qryQtdeCliente", {{"P_CDCLIENTE", "C"}}, "QTDE", {"0"}},
    {"qryQtdeCliente", {{"P_CDCLIENTE", "C1C12"}}, "QTDE", {"0"}},
    {"qryTipoConsCli", {{"P_CDCLIENTE", "C12"}}, "CDTIPOCONS", {"11"}},
    {"qryTipoConsCli", {{"P_CDCLIENTE", "C1"}}, "CDTIPOCONS", {"1"}},
    {"qryTipoConsCli", {{"P_CDCLIENTE", "C123"}}, "CDTIPOCONS", {}},
    {"qryTipoConsCli", {{"P_CDCLIENTE", "C123,C12"}}, "CDTIPOCONS", {"11"}},
    {"qryTipoConsCli", {{"P_CDCLIENTE", "C1,C12"}}, "CDTIPOCONS", {"1", "11"}},
    {"qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", "11"}, {"P_TCDLOJA", ""}},
     "CAIXA",
     {"000111"}},
    {"qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", "1"}, {"P_TCDLOJA", ""}},
     "CAIXA",
     {"00011"}},
    {"qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", "11,1"}, {"P_TCDLOJA", ""}},
     "CAIXA",
     {"00011", "000111"}},
    {"qryCaixa",
     {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", ""}, {"P_TCDLOJA", "T"}},
     "CAIXA",
     {"00011", "000111"}},
};

TEST_P(MixedWidthCodes, ListLookupsTakeExactlyTheCodesChosen) {
  for (const SelectionCase& c : kSelections) {
    SCOPED_TRACE(std::string(c.query) + " " + c.params.front().second + " " +
                 c.params.back().second);
    auto* query = Screen<TADOIBQuery>(c.query);
    ASSERT_NE(query, nullptr);
    ASSERT_NO_THROW(OpenWith(*query, c.params));
    EXPECT_EQ(Codes(*query, c.column), c.rows);
  }
}

// 8191 characters, the longest text a Firebird parameter carries, with a comma on each side.
TEST_P(MixedWidthCodes, TheLongestSelectionFindsItsLastCode) {
  const std::string selection = std::string(8187, 'x') + ",C12";
  ASSERT_EQ(selection.size(), 8191u);
  auto* query = Screen<TADOIBQuery>("qryQtdeCliente");
  ASSERT_NE(query, nullptr);
  ASSERT_NO_THROW(OpenWith(*query, {{"P_CDCLIENTE", selection.c_str()}}));
  EXPECT_EQ(Column(*query, "QTDE"), std::vector<std::string>{"1"});
}

// 2,000 six-digit codes, past what a Firebird text parameter of a UTF-8 connection carries, then
// the one code the database holds, after a code with a letter outside ASCII: every engine finds it.
TEST_P(MixedWidthCodes, ASelectionOfThousandsOfCodesFindsItsLastCode) {
  std::string selection =
      "Z\xC3\xA7"
      "00000";
  char code[8];
  for (int i = 1; i < 2000; ++i) {
    std::snprintf(code, sizeof code, ",%06d", i);
    selection += code;
  }
  selection += ",C12";
  ASSERT_EQ(AnsiString::FromUtf8(selection).Length(), 14004);
  for (const auto& [query, column, rows] :
       {std::tuple{"qryQtdeCliente", "QTDE", std::vector<std::string>{"1"}},
        std::tuple{"qryTipoConsCli", "CDTIPOCONS", std::vector<std::string>{"11"}}}) {
    SCOPED_TRACE(query);
    auto* dataSet = Screen<TADOIBQuery>(query);
    ASSERT_NE(dataSet, nullptr);
    ASSERT_NO_THROW(OpenWith(*dataSet, {{"P_CDCLIENTE", selection.c_str()}}));
    EXPECT_EQ(Codes(*dataSet, column), rows);
  }
}

// Every customer of a large branch: a selection far past what a Firebird parameter carries, whose
// last code is the only one the database holds. Firebird refuses it before it runs, naming the
// limit; the other engines find the code.
TEST_P(MixedWidthCodes, AVeryLongSelectionFindsItsLastCodeOrIsRefusedByItsLength) {
  std::string selection;
  char code[8];
  for (int i = 0; i < 30000; ++i) {
    std::snprintf(code, sizeof code, "Z%05d,", i);
    selection += code;
  }
  selection += "C12";
  ASSERT_EQ(selection.size(), 210003u);
  const bool firebird = HostEngine(GetParam().engine) == TDbEngine::Firebird;
  for (const auto& [query, column, rows] :
       {std::tuple{"qryQtdeCliente", "QTDE", std::vector<std::string>{"1"}},
        std::tuple{"qryTipoConsCli", "CDTIPOCONS", std::vector<std::string>{"11"}}}) {
    SCOPED_TRACE(query);
    auto* dataSet = Screen<TADOIBQuery>(query);
    ASSERT_NE(dataSet, nullptr);
    if (!firebird) {
      ASSERT_NO_THROW(OpenWith(*dataSet, {{"P_CDCLIENTE", selection.c_str()}}));
      EXPECT_EQ(Codes(*dataSet, column), rows);
      continue;
    }
    try {
      OpenWith(*dataSet, {{"P_CDCLIENTE", selection.c_str()}});
      ADD_FAILURE() << "the selection was not refused";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(Utf8(e.Message()), std::string(query) +
                                       ": A seleção é longa demais para este banco: 210003 "
                                       "caracteres, o máximo é 32763.");
    }
    EXPECT_FALSE(dataSet->Query()->Active());
  }
}

// The consumer-type search counts the customers chosen: exactly one takes its own types, or the
// branch's when it has none; several take every type.
TEST_P(MixedWidthCodes, TheConsumerTypesOfferedFollowTheCustomersChosen) {
  struct Offer {
    const char* customers;
    const char* types;
  };
  const Offer offers[] = {
      {"\"C12\"", "\"11\""},
      {"\"C1\"", "\"1\""},
      {"\"C123\"", "\"1\""},
      {"\"C1\" \"C12\"", "\"1\" \"11\""},
  };
  ASSERT_TRUE(Play("select cbbReportNames 2\nclick rbtListaClie\nclick rbtListaTipoCons\n"));
  for (const Offer& offer : offers) {
    SCOPED_TRACE(offer.customers);
    EXPECT_TRUE(Play(std::string("answer pick ") + offer.customers +
                     "\nclick btpCliente\n"
                     "answer pick cancel\nclick BtnPesqTipoCons\nexpect offered " +
                     offer.types + "\n"));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, MixedWidthCodes, ::testing::ValuesIn(Cases()),
                         [](const auto& test) {
                           return std::string(test.param.name) +
                                  (test.param.columns == TCodeColumns::Fixed ? "Char" : "Varchar");
                         });
}  // namespace

// A value in the database with a character that the 8-bit texts of the screen cannot hold. Made
// '?', a store code would be offered and sent as another code that matches none of its rows, so
// the lookup is refused instead, naming the column and the value. Firebird's database is in the
// code page itself and cannot hold such a value.
#include <QSqlError>
#include <QSqlQuery>

#include "EngineDatabase.h"
#include "FixtureRows.h"
#include "ScreenFixture.h"
#include "rtl/Exceptions.h"
#include "sample/SampleDatabase.h"

namespace {
// The store code is a check mark (U+2713) and a digit.
const char* const kStoreCode =
    "\xE2\x9C\x93"
    "1";

std::string OutsideUrl(TTestEngine engine) {
  return MakeEngineDatabase(engine, "outside", [](QSqlDatabase& db) {
    sample::MakeEmptySchema(db);
    WriteFixtureRows(db);
    QSqlQuery insert(db);
    insert.prepare("INSERT INTO LOJA VALUES ('0001', ?, 'Loja Marcada')");
    insert.addBindValue(QString::fromUtf8(kStoreCode));
    if (!insert.exec()) throw std::runtime_error(insert.lastError().text().toStdString());
  });
}

class ValuesOutsideCodePage : public ScreenFixture,
                              public ::testing::WithParamInterface<TTestEngine> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
    if (!EngineAvailable(GetParam())) {
      GTEST_SKIP() << "no PostgreSQL here: BACKOFFICE_TEST_PG_SOCKET is not set";
    }
    ASSERT_NO_FATAL_FAILURE(OpenScreen(OutsideUrl(GetParam()), ""));
  }
};

TEST_P(ValuesOutsideCodePage, ALookupThatReadsOneIsRefusedNamingTheColumnAndTheValue) {
  // The column as the engine names it: PostgreSQL folds unquoted names to small letters.
  const std::string column = GetParam() == TTestEngine::PostgreSQL ? "cdloja" : "CDLOJA";
  const std::string refusal = "O valor '<U+2713>1' da coluna " + column +
                              " tem caracteres que o código de página Windows-1252 não representa "
                              "e não pode ser lido.";
  auto* stores = Screen<TADOIBQuery>("qryLoja");
  ASSERT_NE(stores, nullptr);
  try {
    OpenWith(*stores, {{"P_CDFILIAL", "0001"}, {"P_TCDFILIAL", ""}});
    FAIL() << "the lookup read the value";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(Utf8(e.Message()), "qryLoja: " + refusal);
  }
  // On the screen the store search says so and offers nothing to choose.
  ASSERT_TRUE(
      Play("click rdbLojaLista\nclick btpLoja\nexpect message \"qryLoja: " + refusal + "\"\n"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ValuesOutsideCodePage,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL),
                         [](const ::testing::TestParamInfo<TTestEngine>& engine) {
                           return std::string(TestEngineName(engine.param));
                         });
}  // namespace

// The query component over a real database: its cursor, its fields, its parameters and texts,
// and its errors. The queries here are the tests' own; the screen's are tested on the screen.
#include <gtest/gtest.h>

#include <memory>

#include "FixtureDatabase.h"
#include "ProcessLocale.h"
#include "app/Options.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
// The shared data module over the fixture, and a root that owns the test's components.
class QueryComponent : public ::testing::Test {
 protected:
  void SetUp() override { Connect(TTestEngine::SQLite); }
  void Connect(TTestEngine engine) {
    // Assigning a new module destroys the one before it, so queries made earlier must not be used
    // after a second Connect.
    data_ = std::make_unique<TdtmDBGeral>(nullptr);
    // Made first: a server's reading password comes with the database.
    const std::string url = FixtureUrl(engine);
    data_->Connect(TDbLocation::Parse(url), ReadPassword(THostOptions{}));
  }
  // The query belongs to root_, so the reference stays good until the fixture ends unless a test
  // deletes the query itself. It is returned closed, which lets a test add fields, parameters or
  // settings before Open.
  TADOIBQuery& Query(const std::vector<AnsiString>& sql, const char* name = "qryTest") {
    auto* query = new TADOIBQuery(&root_);
    // The name matters to the tests: error messages start with it and the busy caption is made
    // from it.
    query->SetName(name);
    query->SetADOConnection(data_->adcGeral);
    query->SetDataBase(data_->dtbGeral);
    query->SetSQL(sql);
    return *query;
  }
  // Rewinds first, so the result does not depend on where the cursor stood, and leaves the cursor
  // at the end. The dataset must be open.
  static std::vector<std::string> Texts(TDataSet& rows, const char* column) {
    std::vector<std::string> texts;
    for (rows.First(); !rows.Eof(); rows.Next())
      texts.push_back(rows.FieldByName(column)->AsString().ToUtf8());
    return texts;
  }

  // Declared before root_ so that it is destroyed after it: the queries go while their connections
  // still exist.
  std::unique_ptr<TdtmDBGeral> data_;
  TComponent root_{nullptr};
};

TEST_F(QueryComponent, TheCursorWalksTheRowsThatOpenRead) {
  TADOIBQuery& query = Query({"SELECT CDFILIAL, NMFILIAL FROM FILIAL", "ORDER BY CDFILIAL"});
  // The same dataset object serves before Open, while open and after Close, so the reference can
  // be taken early.
  TDataSet& rows = *query.Query();
  // A closed dataset reads as empty: at its end, with no rows.
  EXPECT_TRUE(rows.Eof());
  EXPECT_EQ(rows.RecordCount(), 0);
  query.Open();
  ASSERT_TRUE(query.Active());
  EXPECT_EQ(rows.RecordCount(), 3);
  EXPECT_EQ(rows.RecNo(), 1);
  EXPECT_EQ(rows.FieldByName("cdfilial")->AsString(), AnsiString("0001"));
  rows.Next();
  rows.Next();
  EXPECT_EQ(rows.RecNo(), 3);
  // Standing on the last row is not yet the end; it takes one more Next to set Eof.
  EXPECT_FALSE(rows.Eof());
  rows.Next();
  EXPECT_TRUE(rows.Eof());
  // Past the end, the record number and the field values stay those of the last row, here row 3,
  // "Sul".
  EXPECT_EQ(rows.RecNo(), 3);
  EXPECT_EQ(rows.FieldByName("NMFILIAL")->AsString(), AnsiString("Sul"));
  rows.First();
  EXPECT_EQ(rows.FieldByName("NMFILIAL")->AsString(), AnsiString("Centro"));
  query.Close();
  EXPECT_FALSE(query.Active());
  EXPECT_TRUE(query.IsEmpty());
  // Close also removes the fields made for the columns, so even a valid name is not found.
  EXPECT_THROW(rows.FieldByName("NMFILIAL"), EDatabaseError);
}

TEST_F(QueryComponent, WithoutPersistentFieldsEveryColumnIsAFieldOfItsKind) {
  TADOIBQuery& query =
      Query({"SELECT NMFILIAL, COUNT(*) AS N FROM FILIAL GROUP BY NMFILIAL ORDER BY 1"});
  query.Open();
  TDataSet& rows = *query.Query();
  ASSERT_EQ(rows.FieldCount(), 2);
  EXPECT_EQ(rows.Fields(0)->DataType(), TFieldType::ftString);
  // A count arrives as a floating-point field, yet its text is "1", with no decimals.
  EXPECT_EQ(rows.Fields(1)->DataType(), TFieldType::ftFloat);
  EXPECT_DOUBLE_EQ(rows.FieldByName("N")->AsFloat(), 1.0);
  EXPECT_EQ(rows.FieldByName("N")->AsString(), AnsiString("1"));
  // FindField gives nullptr for an unknown column, where FieldByName throws.
  EXPECT_EQ(rows.FindField("NOPE"), nullptr);
  query.Close();
  EXPECT_EQ(rows.FieldCount(), 0);
}

TEST_F(QueryComponent, PersistentFieldsAreExactlyTheFieldsItShows) {
  TADOIBQuery& query = Query({"SELECT CDFILIAL, NMFILIAL FROM FILIAL ORDER BY CDFILIAL"});
  auto* name = new TADOIBStringField(&root_);
  name->SetName("qryTestNMFILIAL");
  name->SetFieldName("NMFILIAL");
  name->SetParentComponent(&query);
  // The parent link alone attaches the field to the dataset, before any Open.
  EXPECT_EQ(name->DataSet(), query.Query());
  query.Open();
  TDataSet& rows = *query.Query();
  // The statement selects two columns, but one persistent field is enough to stop fields being
  // made for the others.
  ASSERT_EQ(rows.FieldCount(), 1);
  EXPECT_EQ(rows.Fields(0), name);
  EXPECT_EQ(rows.FindField("CDFILIAL"), nullptr);
  EXPECT_EQ(name->AsString(), AnsiString("Centro"));
  // The fields of an open dataset are fixed until it closes.
  auto* late = new TADOIBStringField(&root_);
  // This column is in the statement, so the refusal below comes from the dataset being open and
  // not from a missing column.
  late->SetFieldName("CDFILIAL");
  EXPECT_THROW(late->SetParentComponent(&query), EDatabaseError);
}

TEST_F(QueryComponent, AFieldWithoutItsColumnFailsTheOpenAndTheQueryStaysClosed) {
  TADOIBQuery& query = Query({"SELECT CDFILIAL FROM FILIAL"});
  auto* field = new TADOIBStringField(&root_);
  // The table has this column but the statement does not select it; the field is checked against
  // the result of the statement.
  field->SetFieldName("NMFILIAL");
  field->SetParentComponent(&query);
  try {
    query.Open();
    FAIL() << "the query opened without the field's column";
  } catch (const EDatabaseError& e) {
    // The expected text holds a letter outside ASCII, so it is converted from UTF-8 before the
    // comparison.
    EXPECT_EQ(e.Message(), AnsiString::FromUtf8("qryTest: campo 'NMFILIAL' não encontrado."));
  }
  EXPECT_FALSE(query.Active());
  EXPECT_THROW(field->AsString(), EDatabaseError);
}

TEST_F(QueryComponent, TheTextShownComesFromOnGetTextWhenTheFieldHasOne) {
  TADOIBQuery& query = Query({"SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '0002'"});
  auto* field = new TADOIBStringField(&root_);
  field->SetFieldName("NMFILIAL");
  field->SetParentComponent(&query);
  query.Open();
  EXPECT_EQ(field->DisplayText(), AnsiString("Norte"));
  bool displayFlag = false;
  // Set while the query is open, the handler takes effect at the next DisplayText without a
  // reopen. It holds references to local variables although the field outlives them, so
  // DisplayText must not be called after the test body.
  field->OnGetText = [&](TField* sender, AnsiString& text, bool display) {
    EXPECT_EQ(sender, field);
    displayFlag = display;
    text = "[" + sender->AsString() + "]";
  };
  EXPECT_EQ(field->DisplayText(), AnsiString("[Norte]"));
  EXPECT_TRUE(displayFlag);
  // AsString bypasses the handler, which is also what lets the handler call it without calling
  // itself again.
  EXPECT_EQ(field->AsString(), AnsiString("Norte"));
}

// The busy window names what the query reads after its name, in small letters in every locale:
// under tr_TR the small letter of 'I' is no 'i'.
TEST_F(QueryComponent, TheBusyCaptionNamesWhatTheQueryReadsInEveryLocale) {
  for (const std::string& name : TestLocales()) {
    SCOPED_TRACE(name);
    // Declared before the query, so at the end of each turn the query is destroyed first, still
    // under this locale.
    const TProcessLocale locale(name);
    // A query of its own under each locale: a query keeps the caption it made.
    const std::unique_ptr<TADOIBQuery> query(
        &Query({"SELECT CDFILIAL FROM FILIAL"}, "qryItensDaVenda"));
    query->Open();
    EXPECT_EQ(query->Query()->BusyCaption().ToUtf8(), "Consultando itensdavenda...");
  }
}

TEST_F(QueryComponent, MaxRecordsLimitsTheRowsRead) {
  TADOIBQuery& query = Query({"SELECT CDCLIENTE FROM CLIENTE ORDER BY CDCLIENTE"});
  // The limit is set before Open, which reads the rows. The ORDER BY makes the two rows kept
  // predictable.
  query.Settings().maxRecords = 2;
  query.Open();
  EXPECT_EQ(Texts(*query.Query(), "CDCLIENTE"), (std::vector<std::string>{"000001", "000002"}));
}

TEST_F(QueryComponent, ParametersFollowTheTextsAndBindEveryOccurrenceByName) {
  TADOIBQuery& query =
      Query({"SELECT CDCLIENTE FROM CLIENTE WHERE CDCLIENTE = :A OR NMFANTCLIE = ':B'"});
  // Only A counts: ':B' stands inside quotes and is plain text.
  ASSERT_EQ(query.GetIBParams()->Count(), 1);
  query.SetSQL_IB({"SELECT CDCLIENTE FROM CLIENTE WHERE (CDCLIENTE = :B) OR (CDCLIENTE = :A)"});
  // The parameters are the names of both texts together. A keeps the first place although the new
  // text names B before it.
  ASSERT_EQ(query.GetIBParams()->Count(), 2);
  EXPECT_EQ(query.GetIBParams()->Items(1)->Name(), AnsiString("B"));
  query.SetSQL({"SELECT CDCLIENTE FROM CLIENTE WHERE INSTR(:A, CDCLIENTE) > 0 OR CDCLIENTE = :A",
                "ORDER BY CDCLIENTE"});
  // One value serves both places of :A. INSTR finds the six-digit codes 000002 and 000010 inside
  // the twelve digits, while the equality matches no customer.
  query.ParamByName("A")->SetAsString("000002000010");
  query.Open();
  EXPECT_EQ(Texts(*query.Query(), "CDCLIENTE"), (std::vector<std::string>{"000002", "000010"}));
  try {
    query.ParamByName("C");
    FAIL() << "an unknown parameter was found";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), AnsiString::FromUtf8("qryTest: parâmetro 'C' não encontrado."));
  }
}

TEST_F(QueryComponent, WithoutParamCheckANameThatIsNotDeclaredFailsTheOpen) {
  // Made without a text so that the check is already off when the text with a name in it is set.
  TADOIBQuery& query = Query({});
  query.SetParamCheck(false);
  query.SetSQL({"SELECT CDFILIAL FROM FILIAL WHERE CDFILIAL = :UNDECLARED"});
  EXPECT_EQ(query.GetIBParams()->Count(), 0);
  // With no parameter declared, :UNDECLARED has no value to bind, and the error comes at Open, not
  // when the text is set.
  EXPECT_THROW(query.Open(), EDatabaseError);
  EXPECT_FALSE(query.Active());
}

TEST_F(QueryComponent, TheDialectChoosesTheTextAndABlankTextLeavesTheDefault) {
  TADOIBQuery& query = Query({"SELECT 'default' AS T"});
  query.SetSQL_ORACLE({"SELECT 'oracle' AS T"});
  // Lines that are empty or hold only blanks count as no text, so MSSQL falls back to the default
  // just as InterBase does, which has none set.
  query.SetSQL_MSSQL({"", " "});
  query.SetSQL_PG({"SELECT 'postgresql' AS T"});
  const std::pair<TSqlDialect, const char*> cases[] = {{TSqlDialect::Default, "default"},
                                                       {TSqlDialect::Oracle, "oracle"},
                                                       {TSqlDialect::MSSQL, "default"},
                                                       {TSqlDialect::InterBase, "default"},
                                                       {TSqlDialect::PostgreSQL, "postgresql"}};
  for (const auto& [dialect, expected] : cases) {
    // Only the choice of text changes; the database is still SQLite, so each text has to be one it
    // can run.
    data_->ForceDialect(dialect);
    // The query is closed first so that the next Open chooses its text again under the new
    // dialect.
    query.Close();
    query.Open();
    EXPECT_EQ(Texts(*query.Query(), "T"), std::vector<std::string>{expected});
  }
}

TEST_F(QueryComponent, ADatabaseErrorNamesTheQueryAndTheEnginesErrorAndTheQueryStaysClosed) {
  TADOIBQuery& query = Query({"SELECT CDFILIAL FROM NO_SUCH_TABLE"});
  try {
    query.Open();
    FAIL() << "a missing table was read";
  } catch (const EDatabaseError& e) {
    // Position 1 means that the message begins with the query's name; the engine's own words may
    // stand anywhere after it.
    EXPECT_EQ(e.Message().Pos("qryTest: "), 1) << e.what();
    EXPECT_NE(e.Message().Pos("no such table: NO_SUCH_TABLE"), 0) << e.what();
  }
  EXPECT_FALSE(query.Active());
  data_->adcGeral->Close();
  // This text is valid, so the closed connection is the only reason left for the next failure.
  query.SetSQL({"SELECT CDFILIAL FROM FILIAL"});
  try {
    query.Open();
    FAIL() << "a query ran without a database";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), AnsiString::FromUtf8("qryTest: nenhum banco de dados está aberto."));
  }
}

// The host's connection on every engine: the engine itself refuses to change the data.
class HostConnection : public QueryComponent, public ::testing::WithParamInterface<TTestEngine> {
 protected:
  // Replaces the base SetUp without calling it, so only the engine under test is connected. The
  // skip returns from here before Connect.
  void SetUp() override {
    if (!EngineAvailable(GetParam()))
      GTEST_SKIP() << "no " << TestEngineName(GetParam()) << " here: the test script starts it";
    Connect(GetParam());
  }
};

TEST_P(HostConnection, RefusesToChangeTheData) {
  const std::pair<const char*, const char*> writes[] = {
      {"qryDelete", "DELETE FROM TIPOCONS"},
      {"qryInsert", "INSERT INTO TIPOCONS (CDTIPOCONS, NMTIPOCONS) VALUES ('99', 'x')"},
      {"qryUpdate", "UPDATE FILIAL SET NMFILIAL = 'x'"}};
  for (const auto& [name, statement] : writes) {
    // Each statement has its own query name, so an error tells which one it came from. They go
    // through Open, the same path as a read.
    TADOIBQuery& write = Query({statement}, name);
    EXPECT_THROW(write.Open(), EDatabaseError) << statement;
  }
  TADOIBQuery& count = Query({"SELECT CDTIPOCONS FROM TIPOCONS"});
  count.Open();
  // RecordCount counts the rows read, so the codes are selected and not a COUNT(*), which would
  // give one row. Three rows show that neither the delete nor the insert took effect, and that the
  // connection still reads after the refusals.
  EXPECT_EQ(count.Query()->RecordCount(), 3);
}

// The engine's name becomes part of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, HostConnection,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::Firebird, TTestEngine::FirebirdServer),
                         [](const auto& test) { return std::string(TestEngineName(test.param)); });
}  // namespace

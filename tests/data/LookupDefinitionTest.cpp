// The lookup queries, their fields and data sources as the screen's definition declares them, read
// from the created screen.
#include "FixtureDatabase.h"
#include "ScreenFixture.h"
#include "db/DataSource.h"
#include "lib/DataModule.h"
#include "qsl/BtnPesquisa.h"
#include "vcl/TypeInfo.h"

namespace {
// Opens the screen on SQLite for each test and compares what its components hold with tables
// written out by hand. kQueries lists each lookup query with its parameters and data source, and
// kFields each persistent field with its attributes; the tests walk these tables, find the
// components by name through Screen and read them back. The first three tests look at declared
// state and open no query themselves. The last one opens each query and takes its expected fields
// from kFields, so the order of that table's rows is part of what is tested.
class LookupDefinition : public ScreenFixture {
 protected:
  void SetUp() override {
    // A fatal assertion inside a called function returns only from that function. The wrapper is
    // what ends SetUp here as well, and GoogleTest then skips the test body, which would otherwise
    // look for components on a screen that did not open.
    ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(OpenScreen(FixtureUrl(TTestEngine::SQLite), ""));
  }
  // A property as the definition reader's class description reads it back.
  static std::string Property(const TComponent& component, const char* name) {
    const TPropertyInfo* info = component.ClassType().FindProperty(name);
    // An unknown name, or a property without a getter, comes back as this text instead of a call
    // through null, so the comparison fails with a readable value beside the property's name.
    if (!info || !info->get) return "(no such property)";
    return Utf8(info->get(component));
  }
};

struct QueryCase {
  const char* name;
  // In the order of the query's own parameter list, since the test compares by index: qryCaixa has
  // P_CDLOJA at 0 and P_CDFILIAL at 1.
  std::vector<const char*> params;
  bool ownDialectTexts;  // carries the Oracle, Microsoft SQL Server and InterBase texts
  const char* dataSource;
};

const QueryCase kQueries[] = {
    {"qryFilial", {"P_CDFILIAL", "P_TCDFILIAL"}, false, "dtsFilial__"},
    {"qryLoja", {"P_CDFILIAL", "P_TCDFILIAL"}, false, "dtsLoja__"},
    {"qryCaixa", {"P_CDLOJA", "P_CDFILIAL", "P_TCDLOJA"}, true, "dtsCaixa"},
    {"qryCliente", {"P_CDFILIAL"}, false, "dtsCliente"},
    {"qryServico", {"P_CDFILIAL"}, false, "dtsServico"},
    {"qryQtdeCliente", {"P_CDCLIENTE"}, true, "dtsQtdeCliente"},
    {"qryTipoCons", {}, false, "dtsTipoCons"},
    {"qryTipoConsCli", {"P_CDCLIENTE"}, true, "dtsTipoConsCli"},
    {"qryTipoConsFili", {"P_CDFILIAL"}, false, "dtsTipoConsFili"},
};

TEST_F(LookupDefinition, EveryQueryHasItsSettingsParametersTextsAndDataSource) {
  // These hold for every query in kQueries. Values are compared as text, so enumerations and
  // linked components appear by name, such as "ctKeyset" or "adcGeral".
  const std::vector<std::pair<const char*, const char*>> settings = {
      {"Active", "false"},
      {"ADOCursorLocation", "clUseClient"},
      {"ADOCursorType", "ctKeyset"},
      {"ADOLockType", "ltReadOnly"},
      {"ADOCacheSize", "1"},
      {"ADOMaxRecords", "0"},
      {"ADOMarshalOptions", "moMarshalAll"},
      {"ADOEnableBCD", "false"},
      {"ADOFiltered", "false"},
      {"ADOPrepared", "false"},
      {"CachedUpdates", "false"},
      {"ParamCheck", "true"},
      {"AutoCalcFields", "true"},
      {"ObjectView", "false"},
      {"ADOConnection", "adcGeral"},
      {"DataBase", "dtbGeral"},
      {"Transaction", "ibtGeral"},
  };
  for (const QueryCase& c : kQueries) {
    SCOPED_TRACE(c.name);
    auto* query = Screen<TADOIBQuery>(c.name);
    ASSERT_NE(query, nullptr);
    for (const auto& [property, value] : settings)
      EXPECT_EQ(Property(*query, property), value) << property;
    EXPECT_TRUE(query->Settings().executeOptions.empty());
    // The settings above compare only the names of the linked components; these three compare
    // pointers, so a different object that bears the same name would fail.
    EXPECT_EQ(query->ADOConnection(), dtmDBGeral->adcGeral);
    EXPECT_EQ(query->DataBase(), dtmDBGeral->dtbGeral);
    EXPECT_EQ(query->Transaction(), dtmDBGeral->ibtGeral);
    EXPECT_EQ(query->DataSource(), Screen<TDataSource>(c.dataSource));

    TParams* params = query->GetIBParams();
    // Fatal on purpose: the loop below indexes c.params by the query's own count, which would run
    // past the end of the vector if the two sizes differed.
    ASSERT_EQ(params->Count(), static_cast<int>(c.params.size()));
    for (int i = 0; i < params->Count(); ++i) {
      EXPECT_EQ(params->Items(i)->Name(), AnsiString(c.params[static_cast<std::size_t>(i)]));
      EXPECT_EQ(params->Items(i)->DataType(), TFieldType::ftString);
      EXPECT_EQ(params->Items(i)->ParamType(), TParamType::ptUnknown);
      // Finding a parameter by name must give the very object that stands at that position, so a
      // value set by name reaches the listed parameter.
      EXPECT_EQ(query->ParamByName(c.params[static_cast<std::size_t>(i)]), params->Items(i));
    }

    EXPECT_FALSE(query->SQL().empty());
    for (TSqlDialect dialect : {TSqlDialect::Oracle, TSqlDialect::MSSQL, TSqlDialect::InterBase}) {
      // Compares addresses, not contents: a dialect without a text of its own gets the default
      // SQL() list itself. For qryFilial all three dialects must give that same object, for
      // qryCaixa none of them.
      const bool own = &query->TextFor(dialect) != &query->SQL();
      EXPECT_EQ(own, c.ownDialectTexts) << "dialect " << static_cast<int>(dialect);
    }
    EXPECT_FALSE(query->Active());
  }
}

TEST_F(LookupDefinition, DataSourcesShowTheirQueriesAndSearchButtonsNameTheirs) {
  for (const QueryCase& c : kQueries) {
    auto* source = Screen<TDataSource>(c.dataSource);
    ASSERT_NE(source, nullptr);
    // The data source is linked to the data set inside the query component, which Query() returns,
    // and not to the component itself.
    EXPECT_EQ(source->DataSet(), Screen<TADOIBQuery>(c.name)->Query()) << c.dataSource;
  }
  // Two of the buttons name dtsServico, so a button's data source cannot be worked out from the
  // button's name; each pair is spelled out.
  const std::pair<const char*, const char*> buttons[] = {
      {"btpFilial", "dtsFilial__"},     {"btpLoja", "dtsLoja__"},
      {"btnCaixa", "dtsCaixa"},         {"btpCliente", "dtsCliente"},
      {"btnPesqServico", "dtsServico"}, {"BtnPesqTipoCons", "dtsServico"},
  };
  for (const auto& [button, source] : buttons) {
    auto* search = Screen<TBtnPesquisa>(button);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->DataSource(), Screen<TDataSource>(source)) << button;
  }
}

// One persistent field as declared. The rows of one query must stay in the order of its fields,
// because the last test builds its expected list by walking kFields from top to bottom.
struct FieldCase {
  const char* query;
  // The component's name on the screen, which need not contain the column's name:
  // ADOIBStringField5 reads the column CDTIPOCONS of qryTipoConsCli.
  const char* field;
  const char* className;
  const char* fieldName;
  // UTF-8 bytes. A literal is split after an escape when the next letter is also a hexadecimal
  // digit: in "\xB3" "digo" the d would otherwise be read as part of the escape.
  const char* displayLabel;
  int size;
  bool visible;
  // Stands apart from size, because a definition may set it: qryClienteNRINSJURCLIE holds 20
  // characters and is shown 25 wide, qryTipoConsNMTIPOCONS 20 and 40.
  int displayWidth;
  const char* origin;
};

// Labels not given are the field names; sizes not given are the string field's 20; display widths
// not given are the size (text) or 10 (number).
const FieldCase kFields[] = {
    {"qryFilial", "qryFilialCDFILIAL", "TADOIBStringField", "CDFILIAL",
     "C\xC3\xB3"
     "digo",
     4, true, 4, ""},
    {"qryFilial", "qryFilialNMFILIAL", "TADOIBStringField", "NMFILIAL", "Nome", 30, true, 30, ""},
    {"qryLoja", "qryLojaCDFILIAL", "TADOIBStringField", "CDFILIAL", "Filial", 4, true, 4, ""},
    {"qryLoja", "qryLojaCDLOJA", "TADOIBStringField", "CDLOJA",
     "C\xC3\xB3"
     "digo",
     10, true, 10, ""},
    {"qryLoja", "qryLojaNMLOJA", "TADOIBStringField", "NMLOJA", "Nome", 50, true, 50, ""},
    {"qryCaixa", "qryCaixaCDLOJA", "TADOIBStringField", "CDLOJA",
     "C\xC3\xB3"
     "d. Loja",
     10, true, 10, ""},
    {"qryCaixa", "qryCaixaCDCAIXA", "TADOIBStringField", "CDCAIXA",
     "C\xC3\xB3"
     "digo",
     3, true, 3, "DBVARNEL.CAIXA.CDCAIXA"},
    {"qryCaixa", "qryCaixaNMCAIXA", "TADOIBStringField", "NMCAIXA", "Nome", 30, true, 30,
     "DBVARNEL.CAIXA.NMCAIXA"},
    {"qryCaixa", "qryCaixaCAIXA", "TADOIBStringField", "CAIXA", "CAIXA", 7, false, 7, ""},
    {"qryCaixa", "qryCaixaNMLOJA", "TADOIBStringField", "NMLOJA", "Nome Loja", 50, false, 50, ""},
    {"qryCliente", "qryClienteCDCLIENTE", "TADOIBStringField", "CDCLIENTE",
     "C\xC3\xB3"
     "digo",
     21, false, 21, "CLIENTE.CDCLIENTE"},
    {"qryCliente", "qryClienteNRINSJURCLIE", "TADOIBStringField", "NRINSJURCLIE",
     "N\xC2\xBA Inscri\xC3\xA7\xC3\xA3o Jur\xC3\xAD"
     "dica",
     20, true, 25, "CLIENTE.NRINSJURCLIE"},
    {"qryCliente", "qryClienteNMFANTCLIE", "TADOIBStringField", "NMFANTCLIE", "Nome Fantasia", 50,
     true, 50, "CLIENTE.NMFANTCLIE"},
    {"qryCliente", "qryClienteIDTPIJURCLIE", "TADOIBStringField", "IDTPIJURCLIE", "IDTPIJURCLIE", 1,
     false, 1, "CLIENTE.IDTPIJURCLIE"},
    {"qryCliente", "qryClienteCDFILIAL", "TADOIBStringField", "CDFILIAL", "CDFILIAL", 4, false, 4,
     "DBVARNEL.CLIENFILIAL.CDFILIAL"},
    {"qryServico", "qryServicoCDSERVFILI", "TADOIBStringField", "CDSERVFILI",
     "C\xC3\xB3"
     "digo",
     5, true, 5, ""},
    {"qryServico", "qryServicoNMSERVICO", "TADOIBStringField", "NMSERVICO", "Nome", 40, true, 40,
     ""},
    {"qryQtdeCliente", "qryQtdeClienteQTDE", "TADOIBFloatField", "QTDE", "QTDE", 0, true, 10, ""},
    {"qryTipoCons", "qryTipoConsCDTIPOCONS", "TADOIBStringField", "CDTIPOCONS",
     "C\xC3\xB3"
     "digo",
     2, true, 2, ""},
    {"qryTipoCons", "qryTipoConsNMTIPOCONS", "TADOIBStringField", "NMTIPOCONS", "Nome", 20, true,
     40, ""},
    {"qryTipoConsCli", "ADOIBStringField5", "TADOIBStringField", "CDTIPOCONS",
     "C\xC3\xB3"
     "digo",
     2, true, 2, "TIPOCONS.CDTIPOCONS"},
    {"qryTipoConsCli", "qryTipoConsCliNMTIPOCONSCLI", "TADOIBStringField", "NMTIPOCONSCLI", "Nome",
     20, true, 20, ""},
    {"qryTipoConsFili", "ADOIBStringField1", "TADOIBStringField", "CDTIPOCONS",
     "C\xC3\xB3"
     "digo",
     2, true, 2, "TIPOCONS.CDTIPOCONS"},
    {"qryTipoConsFili", "qryTipoConsFiliNMTIPOCONS", "TADOIBStringField", "NMTIPOCONS", "Nome", 21,
     true, 21, ""},
};

TEST_F(LookupDefinition, FieldsCarryTheirLabelsSizesVisibilityAndOrigin) {
  for (const FieldCase& c : kFields) {
    SCOPED_TRACE(c.field);
    // Looked up as the common base TField, so one loop serves text and number fields; the concrete
    // class is then checked by its name.
    auto* field = Screen<TField>(c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->ClassName(), AnsiString(c.className));
    EXPECT_EQ(field->DataSet(), Screen<TADOIBQuery>(c.query)->Query());
    EXPECT_EQ(Utf8(field->FieldName()), c.fieldName);
    EXPECT_EQ(Utf8(field->DisplayLabel()), c.displayLabel);
    EXPECT_EQ(field->Size(), c.size);
    EXPECT_EQ(field->Visible(), c.visible);
    EXPECT_EQ(field->DisplayWidth(), c.displayWidth);
    EXPECT_EQ(Utf8(field->Origin()), c.origin);
  }
}

// Runs the queries for real, so columns that come back from the engine meet the declared fields. A
// field made for an undeclared column, a missing one or a changed order makes the two lists
// differ.
TEST_F(LookupDefinition, AnOpenQueryShowsExactlyItsPersistentFieldsInTheirOrder) {
  const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>>
      opened = {{"qryFilial", {{"P_CDFILIAL", ""}, {"P_TCDFILIAL", "T"}}},
                {"qryLoja", {{"P_CDFILIAL", "0001"}, {"P_TCDFILIAL", ""}}},
                {"qryCaixa", {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", ""}, {"P_TCDLOJA", "T"}}},
                {"qryCliente", {{"P_CDFILIAL", "0001"}}},
                {"qryServico", {{"P_CDFILIAL", "0001"}}},
                {"qryQtdeCliente", {{"P_CDCLIENTE", "000001"}}},
                {"qryTipoCons", {}},
                {"qryTipoConsCli", {{"P_CDCLIENTE", "000001"}}},
                {"qryTipoConsFili", {{"P_CDFILIAL", "0001"}}}};
  for (const auto& [name, params] : opened) {
    SCOPED_TRACE(name);
    auto* query = Screen<TADOIBQuery>(name);
    ASSERT_NO_THROW(OpenWith(*query, params));
    std::vector<std::string> shown, declared;
    // Fields that are not visible count too: for qryCaixa the list has five names, with
    // qryCaixaCAIXA and qryCaixaNMLOJA among them.
    for (int i = 0; i < query->Query()->FieldCount(); ++i) {
      shown.push_back(Utf8(query->Query()->Fields(i)->Name()));
    }
    for (const FieldCase& c : kFields) {
      // One side is made a std::string so that the characters are compared; two const char
      // pointers would compare addresses. For qryFilial this collects qryFilialCDFILIAL, then
      // qryFilialNMFILIAL.
      if (std::string(c.query) == name) declared.push_back(c.field);
    }
    EXPECT_EQ(shown, declared);
  }
}
}  // namespace

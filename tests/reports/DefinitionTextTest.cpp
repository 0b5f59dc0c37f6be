// Definition texts as the designer and save-as change them: the parts the designer edits come
// back together unchanged, a fault in the bands is named by the bands' own line, a title is
// stored as data whatever it holds, and a definition larger than the limit is refused.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "db/Params.h"
#include "qr/DefinitionText.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"
#include "qr/WholeFile.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
std::string Shipped(const char* file) {
  return ReadDefinitionText(std::string(REPORTS_DIR) + "/" + file);
}

TEST(DefinitionText, TheDesignersPartsComeBackTogetherAsTheDefinitionWas) {
  for (const char* file : {"Svc471_01_loja.rep", "Svc471_02_caixa.rep", "Svc471_03_cliente.rep"}) {
    SCOPED_TRACE(file);
    const std::string text = Shipped(file);
    const TDesignedParts parts = SplitDefinition(text);
    EXPECT_FALSE(parts.sql.empty());
    EXPECT_FALSE(parts.sqlIb.empty());
    EXPECT_TRUE(parts.sqlOracle.empty());
    EXPECT_EQ(parts.bands.find("object qryRelatorio"), std::string::npos);
    EXPECT_EQ(CanonicalDefinition(JoinDefinition(parts)), CanonicalDefinition(text));
  }
}

TEST(DefinitionText, TheEditedTitleAndQueryTextsGoIntoTheDefinition) {
  TDesignedParts parts = SplitDefinition(Shipped("Svc471_01_loja.rep"));
  parts.title = AnsiString::FromUtf8("Outro título");
  parts.sql = {"SELECT CDLOJA FROM LOJA"};
  parts.sqlOracle = {"SELECT CDLOJA", "FROM LOJA"};
  auto definition = TReportDefinition::Read(JoinDefinition(parts), "edited");
  EXPECT_EQ(definition->Title().ToUtf8(), "Outro título");
  EXPECT_EQ(definition->Query()->SQL(), parts.sql);
  EXPECT_EQ(definition->Query()->SQL_ORACLE(), parts.sqlOracle);
  EXPECT_EQ(definition->Query()->SQL_IB(), SplitDefinition(Shipped("Svc471_01_loja.rep")).sqlIb);
}

TEST(DefinitionText, AFaultInTheBandsIsNamedByTheBandsOwnLine) {
  struct Case {
    const char* fault;
    const char* bands;
    const char* message;
  };
  const Case cases[] = {
      {"unknown class",
       "object bndDetalhe: TReportBand\n  BandType = rbDetail\n  object x: TReportLabl\n  "
       "end\nend\n",
       "Bands, line 3: Unknown class TReportLabl"},
      {"unknown property",
       "object bndDetalhe: TReportBand\n  BandType = rbDetail\n  Altura = 10\nend\n",
       "Bands, line 3: Unknown property Altura of TReportBand"},
      {"unclosed text",
       "object bndDetalhe: TReportBand\n  BandType = rbDetail\n\n  GroupField = 'X\nend\n",
       "Bands, line 4: the text is not closed"},
      {"no detail band", "object bndTitulo: TReportBand\n  BandType = rbTitle\nend\n",
       "Bands: the report has no detail band (rbDetail)"},
  };
  TDesignedParts parts = SplitDefinition(Shipped("Svc471_01_loja.rep"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    parts.bands = c.bands;
    try {
      TReportDefinition::Read(JoinDefinition(parts), "Bands");
      ADD_FAILURE() << "the definition was read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message().ToUtf8(), c.message);
    }
  }
}

TEST(DefinitionText, AnyTitleIsStoredAsDataAndReadBackAsItWas) {
  const std::string text = Shipped("Svc471_03_cliente.rep");
  for (const char* title : {"a/b", "../../etc/passwd", "Relatório \"especial\" 'x'", "C:\\temp\\x",
                            "end", "object x: TForm", "'#13", "  espaços  ", "ção é ü"}) {
    SCOPED_TRACE(title);
    const std::string retitled = RetitleDefinition(text, AnsiString::FromUtf8(title));
    auto definition = TReportDefinition::Read(retitled, "copy");
    EXPECT_EQ(definition->Title().ToUtf8(), title);
    EXPECT_EQ(definition->Bands().size(), TReportDefinition::Read(text, "shipped")->Bands().size());
  }
}
TEST(DefinitionText, AFileIsReadWholeUpToItsLimitAndRefusedPastItUnread) {
  QTemporaryDir dir;
  const std::string file = dir.path().toStdString() + "/x.rep";
  const std::string bytes = "object x: TReportDefinition\nend\n";
  WriteWholeFile(file, bytes);
  EXPECT_EQ(ReadWholeFile(file, bytes.size()), bytes);
  struct Case {
    std::string file;
    std::size_t limit;
    std::string reason;
  };
  const Case cases[] = {
      {file, bytes.size() - 1,
       "tem " + std::to_string(bytes.size()) + " bytes, mais que o limite de " +
           std::to_string(bytes.size() - 1) + " bytes."},
      {file + ".gone", 100, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      ReadWholeFile(c.file, c.limit);
      ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message().ToUtf8(), "O arquivo " + c.file + " não pôde ser lido: " + c.reason);
    }
  }
  // A text longer than a definition file may be is refused too, so that what is saved reads back.
  try {
    TReportDefinition::Read(std::string(kMaxDefinitionBytes + 1, ' '), "Faixas");
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message().ToUtf8(), "Faixas: a definição tem " +
                                        std::to_string(kMaxDefinitionBytes + 1) +
                                        " bytes, mais que o limite de " +
                                        std::to_string(kMaxDefinitionBytes) + " bytes.");
  }
}

// A copy (save as) and the designer's save go through the writer: every number that a definition
// holds comes back from it as the same number.
TEST(DefinitionText, ANumberInTheDefinitionReadsBackTheSameFromTheCopyAndTheDesignersSave) {
  struct Case {
    const char* written;
    double value;
  };
  const Case cases[] = {{"0.00001", 1e-5},
                        {"100000000000000000000.0", 1e20},
                        {"-0.000123", -0.000123},
                        {"2.5", 2.5},
                        {"0.1", 0.1}};
  const std::string shipped = Shipped("Svc471_01_loja.rep");
  const std::string declared = "Name = 'P_CDFILIAL'";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    std::string text = shipped;
    text.insert(text.find(declared) + declared.size(),
                std::string("\n        Value = ") + c.written);
    const std::string copy = RetitleDefinition(text, "Copia");
    const std::string designed = JoinDefinition(SplitDefinition(text));
    for (const std::string& saved : {copy, designed}) {
      auto definition = TReportDefinition::Read(saved, "saved");
      const TParam* param = definition->Query()->GetIBParams()->FindParam("P_CDFILIAL");
      ASSERT_NE(param, nullptr);
      EXPECT_EQ(param->Value().AsNumber(), c.value);
    }
  }
}

// A property written twice takes its last value: the copy and the designer change that one.
TEST(DefinitionText, ACopyAndTheDesignerChangeTheTitleInForce) {
  std::string text = Shipped("Svc471_02_caixa.rep");
  const std::string title = "  Title = ";
  text.insert(text.find(title), "  Title = 'Antigo'\n");
  ASSERT_EQ(TReportDefinition::Read(text, "twice")->Title().ToUtf8(),
            "Consumo por Serviço por Caixa");
  EXPECT_EQ(TReportDefinition::Read(RetitleDefinition(text, "Novo"), "copy")->Title().ToUtf8(),
            "Novo");
  TDesignedParts parts = SplitDefinition(text);
  EXPECT_EQ(parts.title.ToUtf8(), "Consumo por Serviço por Caixa");
  parts.title = "Editado";
  EXPECT_EQ(TReportDefinition::Read(JoinDefinition(parts), "designed")->Title().ToUtf8(),
            "Editado");
}
}  // namespace

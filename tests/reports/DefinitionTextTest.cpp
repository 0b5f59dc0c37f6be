// Definition texts as the designer and save-as change them: the title and the query's texts the
// designer edits go in, a fault in the bands is named by the bands' own line, a title is stored as
// data whatever it holds, and a definition larger than the limit is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "db/Params.h"
#include "qr/DefinitionText.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"
#include "qr/WholeFile.h"
#include "qr/designer/DefinitionSource.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
std::string Shipped(const char* file) {
  return ReadDefinitionText(std::string(REPORTS_DIR) + "/" + file);
}

// The designer's edits of a title and the query's texts go into the definition; the texts the
// edit left alone stay as they were.
TEST(DefinitionText, TheEditedTitleAndQueryTextsGoIntoTheDefinition) {
  const TDefinitionSource source(Shipped("Svc471_01_loja.rep"));
  const TDfmObject& query = *source.Find("qryRelatorio");
  TSourceEdit edit;
  source.SetProperty(edit, source.Root(), "Title", TextValue(AnsiString::FromUtf8("Outro título")));
  source.SetProperty(edit, query, "SQL.Strings", LinesValue({"SELECT CDLOJA FROM LOJA"}));
  source.SetProperty(edit, query, "SQL_ORACLE.Strings", LinesValue({"SELECT CDLOJA", "FROM LOJA"}));
  auto definition = TReportDefinition::Read(edit.AppliedTo(source.Text()), "edited");
  EXPECT_EQ(definition->Title().ToUtf8(), "Outro título");
  EXPECT_EQ(definition->Query()->SQL(), std::vector<AnsiString>{"SELECT CDLOJA FROM LOJA"});
  EXPECT_EQ(definition->Query()->SQL_ORACLE(),
            (std::vector<AnsiString>{"SELECT CDLOJA", "FROM LOJA"}));
  EXPECT_EQ(definition->Query()->SQL_IB(),
            TReportDefinition::Read(source.Text(), "shipped")->Query()->SQL_IB());
}

// The designer reads the bands' text numbering its lines from the bands' first line, so that a
// fault names the line its editor shows.
TEST(DefinitionText, AFaultInTheBandsIsNamedByTheBandsOwnLine) {
  struct Case {
    const char* fault;
    const char* bands;
    const char* message;
  };
  const Case cases[] = {
      {"unknown class",
       "  object bndDetalhe: TReportBand\n    BandType = rbDetail\n    object x: TReportLabl\n    "
       "end\n  end\n",
       "Bands, line 3: Unknown class TReportLabl"},
      {"unknown property",
       "  object bndDetalhe: TReportBand\n    BandType = rbDetail\n    Altura = 10\n  end\n",
       "Bands, line 3: Unknown property Altura of TReportBand"},
      {"unclosed text",
       "  object bndDetalhe: TReportBand\n    BandType = rbDetail\n\n    GroupField = 'X\n  "
       "end\n",
       "Bands, line 4: the text is not closed"},
      {"no detail band", "  object bndTitulo: TReportBand\n    BandType = rbTitle\n  end\n",
       "Bands: the report has no detail band (rbDetail)"},
      {"a count's caption that follows no total",
       "  object bndDetalhe: TReportBand\n    BandType = rbDetail\n    object lblN: TReportLabel\n"
       "      Caption = 'linhas'\n      CountOf = 'fldN'\n    end\n    object fldN: TReportField\n"
       "      FieldName = 'CDLOJA'\n    end\n  end\n",
       "Bands: the label lblN counts with fldN, which is no total of the report"},
  };
  const std::string text = Shipped("Svc471_01_loja.rep");
  const TDefinitionSource source(text);
  const std::size_t bands = text.find("  object bndTitulo");
  const int before = static_cast<int>(
      std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bands), '\n'));
  const std::string head = text.substr(0, bands);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    try {
      TReportDefinition::Read(head + c.bands + "end\n", "Bands", 1 - before);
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
      {file + ".gone", 100, std::strerror(ENOENT)},
      // Opened without waiting for a writer, and refused unread.
      {file + ".fifo", 100, "não é um arquivo comum."},
  };
  ASSERT_EQ(mkfifo((file + ".fifo").c_str(), 0600), 0);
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

// A copy (save as) goes through the writer: every number that a definition holds comes back from
// it as the same number, as from the designer's edit, which keeps the number's own text.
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
    const TDefinitionSource source(text);
    TSourceEdit edit;
    source.SetProperty(edit, source.Root(), "Title", TextValue("Editado"));
    const std::string designed = edit.AppliedTo(text);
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
  const TDefinitionSource source(text);
  EXPECT_EQ(TDefinitionSource::PropertyOf(source.Root(), "Title")->value.text.ToUtf8(),
            "Consumo por Serviço por Caixa");
  TSourceEdit edit;
  source.SetProperty(edit, source.Root(), "Title", TextValue("Editado"));
  EXPECT_EQ(TReportDefinition::Read(edit.AppliedTo(text), "designed")->Title().ToUtf8(), "Editado");
}
}  // namespace

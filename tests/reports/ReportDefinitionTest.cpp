// Report definitions read from their files: what the shipped ones hold, and every kind of file
// that is not a definition refused with its name and, where the fault is in a line, that line.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "db/Params.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
// A small definition, line by line, that each case below breaks in one place.
const std::vector<std::string> kValid = {
    "object rptTeste: TReportDefinition",              // 1
    "  ReportCode = 'T1'",                             // 2
    "  Title = 'Teste'",                               // 3
    "  object qryRelatorio: TADOIBQuery",              // 4
    "    SQL.Strings = (",                             // 5
    "      'SELECT CDFILIAL, NMFILIAL FROM FILIAL')",  // 6
    "  end",                                           // 7
    "  object bndDetalhe: TReportBand",                // 8
    "    BandType = rbDetail",                         // 9
    "    object fldNome: TReportField",                // 10
    "      FieldName = 'NMFILIAL'",                    // 11
    "    end",                                         // 12
    "  end",                                           // 13
    "end",                                             // 14
};

// Every line, the last too, ends in a newline. An element that holds newlines itself, as the deep
// nesting cases build, counts as that many lines in the file.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string Repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::vector<std::string> Replaced(std::vector<std::string> lines, std::size_t line,
                                  const std::vector<std::string>& by) {
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line - 1));
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line - 1), by.begin(), by.end());
  return lines;
}

// Both ends count from 1 and both go: Without(kValid, 4, 7) drops the whole query object, and
// Without(kValid, 6, 6) a single line.
std::vector<std::string> Without(std::vector<std::string> lines, std::size_t first,
                                 std::size_t last) {
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first - 1),
              lines.begin() + static_cast<std::ptrdiff_t>(last));
  return lines;
}

// Each test gets a folder of its own, which QTemporaryDir removes with the fixture, so no file is
// left for another test to read.
class ReportDefinitions : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    std::string file = dir_.path().toStdString() + "/" + name;
    // Binary mode writes the text as given. The unnamed stream closes with this statement, so the
    // file is complete before its path is returned, and a second write under the same name
    // replaces the first.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  QTemporaryDir dir_;
};

TEST_F(ReportDefinitions, TheShippedOnesHoldTheirCodeTitleQueryAndBands) {
  struct Case {
    const char* file;
    const char* title;
    std::size_t parameters;
    std::vector<TBandType> bands;
  };
  using B = TBandType;
  // The bands are listed in the order the definition gives them, and that order is compared too.
  // The customer report groups twice, hence two headers before the detail band and two footers
  // after it.
  const Case cases[] = {
      {"Svc471_01_loja.rep",
       "Consumo por Serviço por Loja",
       9,
       {B::rbTitle, B::rbColumnHeader, B::rbGroupHeader, B::rbDetail, B::rbGroupFooter,
        B::rbSummary, B::rbPageFooter}},
      {"Svc471_02_caixa.rep",
       "Consumo por Serviço por Caixa",
       9,
       {B::rbTitle, B::rbColumnHeader, B::rbGroupHeader, B::rbDetail, B::rbGroupFooter,
        B::rbSummary, B::rbPageFooter}},
      {"Svc471_03_cliente.rep",
       "Consumo por Serviço por Cliente e Tipo de Consumidor",
       13,
       {B::rbTitle, B::rbColumnHeader, B::rbGroupHeader, B::rbGroupHeader, B::rbDetail,
        B::rbGroupFooter, B::rbGroupFooter, B::rbSummary, B::rbPageFooter}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto definition = TReportDefinition::Load(std::string(REPORTS_DIR) + "/" + c.file);
    EXPECT_EQ(definition->ReportCode().ToUtf8(), "Svc471");
    EXPECT_EQ(definition->Title().ToUtf8(), c.title);
    TADOIBQuery* query = definition->Query();
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(query->TextFor(TSqlDialect::Default).empty());
    // Every shipped report must have a text of its own for these two dialects; one that gave the
    // default text here would fail.
    EXPECT_NE(query->TextFor(TSqlDialect::InterBase), query->TextFor(TSqlDialect::Default));
    EXPECT_NE(query->TextFor(TSqlDialect::PostgreSQL), query->TextFor(TSqlDialect::Default));
    TParams& params = *query->GetIBParams();
    ASSERT_EQ(static_cast<std::size_t>(params.Count()), c.parameters);
    for (int i = 0; i < params.Count(); ++i) {
      const TParam* p = params.Items(i);
      // Pos counts from 1 and gives 0 when the text is absent, so 1 means the name begins with
      // P_DT, as in P_DTVENDAINI. Those are dates and all others texts.
      const bool date = p->Name().Pos("P_DT") == 1;
      EXPECT_EQ(p->DataType(), date ? TFieldType::ftDateTime : TFieldType::ftString)
          << p->Name().ToUtf8();
    }
    std::vector<TBandType> bands;
    for (const TReportBand* band : definition->Bands()) bands.push_back(band->BandType());
    EXPECT_EQ(bands, c.bands);
  }
}

TEST_F(ReportDefinitions, AFileThatIsNoDefinitionIsRefusedWithItsNameAndLine) {
  struct Case {
    const char* fault;
    std::vector<std::string> lines;
    std::string message;  // after "FILE, " or "FILE: "
  };
  const Case cases[] = {
      {"truncated", {kValid.begin(), kValid.begin() + 11}, "line 12: 'end' of fldNome is missing"},
      {"unknown class", Replaced(kValid, 10, {"    object fldNome: TReportFeld"}),
       "line 10: Unknown class TReportFeld"},
      {"unknown property", Replaced(kValid, 11, {"      FieldNme = 'NMFILIAL'"}),
       "line 11: Unknown property FieldNme of TReportField"},
      {"query text that is no list",
       Replaced(Without(kValid, 6, 6), 5, {"    SQL.Strings = 'SELECT CDFILIAL FROM FILIAL'"}),
       "line 5: SQL.Strings: a list of texts was expected, found a text"},
      {"query parameter of an unknown type",
       Replaced(kValid, 6,
                {kValid[5], "    Params = <item DataType = ftNothing Name = 'P_X' end>"}),
       "line 7: Params: Unknown data type ftNothing"},
      {"band type that is no name", Replaced(kValid, 9, {"    BandType = 3"}),
       "line 9: BandType: a name was expected, found a number"},
      {"element outside a band",
       Replaced(kValid, 8, {"  object lblSolto: TReportLabel", "  end", kValid[7]}),
       "line 8: TReportLabel lblSolto stands inside a band"},
      {"band inside a band",
       Replaced(kValid, 10, {"    object bndDentro: TReportBand", "    end", kValid[9]}),
       "line 10: The band bndDentro stands directly inside the report"},
      {"another kind of definition", Replaced(kValid, 1, {"object frmTeste: TForm"}),
       "line 1: frmTeste is a TReportDefinition, not a TForm"},
      {"no query", Without(kValid, 4, 7),
       "a report holds one query (TADOIBQuery); this one holds 0"},
      {"a second detail band",
       Replaced(kValid, 14, {"  object bndOutro: TReportBand", "  end", "end"}),
       "the report has more than one band of type rbDetail"},
      {"a group footer without its header",
       Replaced(kValid, 14,
                {"  object bndRodape: TReportBand", "    BandType = rbGroupFooter",
                 "    GroupField = 'CDFILIAL'", "  end", "end"}),
       "the group footer bndRodape closes no group header of the field 'CDFILIAL'"},
      {"a band taller than a page", Replaced(kValid, 9, {kValid[8], "    Height = 900"}),
       "the band bndDetalhe does not fit on a page"},
      {"a detail band that repeats on a new page",
       Replaced(kValid, 9, {kValid[8], "    RepeatOnNewPage = True"}),
       "the band bndDetalhe has RepeatOnNewPage, which only a group header (rbGroupHeader) takes"},
      {"a continuation mark in a band that does not repeat",
       Replaced(kValid, 11, {kValid[10], "      ContinuedOnly = True"}),
       "fldNome has ContinuedOnly, and its band bndDetalhe does not repeat on a new page "
       "(RepeatOnNewPage)"},
      {"a page count after a date",
       Replaced(Replaced(kValid, 11, {"      Data = sdDate", "      ShowPageCount = True"}), 10,
                {"    object sysData: TReportSystemData"}),
       "sysData has ShowPageCount, which only a page number (sdPageNumber) takes"},
      {"the query inside a band",
       {kValid[0], kValid[1], kValid[2], kValid[7], kValid[8], kValid[3], kValid[4], kValid[5],
        kValid[6], kValid[9], kValid[10], kValid[11], kValid[12], kValid[13]},
       "line 6: The query qryRelatorio stands directly inside the report"},
      {"lists nested too deep",
       Replaced(kValid, 3, {kValid[2], "  Tag = " + Repeated("(", 20000) + Repeated(")", 20000)}),
       "line 4: the definition nests deeper than 100 levels"},
      {"objects nested too deep",
       Replaced(kValid, 12,
                {kValid[11], Repeated("    object bndDentro: TReportBand\n", 20000) +
                                 Repeated("    end\n", 20000)}),
       "line 111: the definition nests deeper than 100 levels"},
      {"collection items nested too deep",
       Replaced(kValid, 6,
                {kValid[5],
                 "    Params = " + Repeated("<item Value = ", 20000) + Repeated(" end>", 20000)}),
       "line 7: the definition nests deeper than 100 levels"},
      {"a margin that no whole number of the property holds",
       Replaced(kValid, 3, {kValid[2], "  Margin = 99999999999"}),
       "line 4: Margin: a whole number from -2147483648 to 2147483647 was expected, found "
       "99999999999"},
      {"a font size that no whole number of the property holds",
       Replaced(kValid, 11, {kValid[10], "      Font.Size = 99999999999999"}),
       "line 12: Font.Size: a whole number from -2147483648 to 2147483647 was expected, found "
       "99999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // One file name serves all cases, each overwriting the last, so the cases must run one after
    // another.
    const std::string file = Write("bad.rep", Joined(c.lines));
    try {
      TReportDefinition::Load(file);
      // Reached only when Load did not throw. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "the definition was read";
    } catch (const EReadError& e) {
      const std::string message = e.Message().ToUtf8();
      EXPECT_EQ(message.rfind(file, 0), 0u) << message;
      // Two characters are skipped after the path, which fits both forms: ", " before a line
      // number and ": " before a fault of the whole file.
      EXPECT_EQ(message.substr(file.size() + 2), c.message) << message;
    }
  }
}

// The refusals above mean something only if the unbroken text loads; otherwise a case could fail
// for a fault that all of them share.
TEST_F(ReportDefinitions, TheSmallDefinitionTheCasesBreakIsValid) {
  auto definition = TReportDefinition::Load(Write("good.rep", Joined(kValid)));
  // The two size checks are ASSERTs because the code below indexes the first band and its first
  // element.
  ASSERT_EQ(definition->Bands().size(), 1u);
  ASSERT_EQ(definition->Bands()[0]->Elements().size(), 1u);
  EXPECT_EQ(
      dynamic_cast<TReportField*>(definition->Bands()[0]->Elements()[0])->FieldName().ToUtf8(),
      "NMFILIAL");
}
}  // namespace

namespace {
// An element and its band know each other, so a definition can be torn down in any order (its
// owner frees the elements before the bands).
TEST_F(ReportDefinitions, AnElementThatGoesLeavesItsBand) {
  auto definition = TReportDefinition::Load(Write("good.rep", Joined(kValid)));
  // Both pointers are borrowed from the definition, which has to stay alive while they are used.
  TReportBand* band = definition->Bands()[0];
  TReportElement* element = band->Elements()[0];
  EXPECT_EQ(element->Band(), band);
  // The element is deleted directly, ahead of its owner. The definition is torn down at the end of
  // the test, so by then the element must be out of its owner's list too, or it would be freed
  // twice.
  delete element;
  EXPECT_TRUE(band->Elements().empty());
}
}  // namespace

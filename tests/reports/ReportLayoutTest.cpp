// Pages laid out from a definition and the rows of its query on the tiny sample: headers and
// footers on every page, every row once and in order, groups that restart, totals of their own
// group, and fields in the Brazilian form.
#include <QDate>
#include <algorithm>
#include <map>

#include "ReportFixture.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"

namespace {
// A definition of one query text and its bands; the text's quotes are doubled as definitions
// write them.
std::string Definition(const std::string& sql, const std::string& bands) {
  std::string quoted;
  for (char c : sql) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return "object rptLayout: TReportDefinition\n"
         "  ReportCode = 'T'\n"
         "  Title = 'Layout'\n"
         "  object qry: TADOIBQuery\n"
         "    SQL.Strings = ('" +
         quoted +
         "')\n"
         "  end\n" +
         bands + "end\n";
}

std::string Band(const std::string& name, const char* type, int height, const std::string& elements,
                 const std::string& group = "") {
  return "  object " + name + ": TReportBand\n    BandType = " + type +
         "\n    Height = " + std::to_string(height) + "\n" +
         (group.empty() ? "" : "    GroupField = '" + group + "'\n") + elements + "  end\n";
}

std::string Element(const std::string& name, const char* cls, int left, const std::string& props) {
  return "    object " + name + ": " + cls + "\n      Left = " + std::to_string(left) +
         "\n      Width = 120\n" + props + "    end\n";
}

std::string Label(const std::string& name, int left, const std::string& caption) {
  return Element(name, "TReportLabel", left, "      Caption = '" + caption + "'\n");
}

std::string Field(const std::string& name, int left, const std::string& field) {
  return Element(name, "TReportField", left, "      FieldName = '" + field + "'\n");
}

std::string Count(const std::string& name, int left, const std::string& field = "") {
  return Element(
      name, "TReportTotal", left,
      (field.empty() ? "" : "      FieldName = '" + field + "'\n") + "      Kind = tkCount\n");
}

// A page's texts as lines: those that share a top, from left to right.
std::vector<std::string> Lines(const TReportPage& page) {
  std::map<double, std::vector<const TPageText*>> rows;
  for (const TPageText& text : page.texts) rows[text.top].push_back(&text);
  std::vector<std::string> lines;
  for (auto& [top, texts] : rows) {
    std::sort(texts.begin(), texts.end(),
              [](const TPageText* a, const TPageText* b) { return a->left < b->left; });
    std::string line;
    for (const TPageText* t : texts) line += (line.empty() ? "" : " ") + t->text.ToUtf8();
    lines.push_back(line);
  }
  return lines;
}

class ReportLayout : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartHost());
  }
  TReportPages Run(const std::string& text) {
    auto definition = TReportDefinition::Read(text, "layout");
    std::vector<TTakenParam> taken;
    return RunReport(*definition, {}, taken);
  }
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> values;
    for (const auto& row : Hand(sql)) values.push_back(row[0].toString().toStdString());
    return values;
  }
};

TEST_F(ReportLayout, EveryPageHasItsHeadersAndFooterAndEveryRowComesOnceInOrder) {
  const char* const sql =
      "SELECT CDFILIAL || CDCAIXA AS CHAVE FROM CAIXA ORDER BY CDFILIAL, CDCAIXA";
  const TReportPages pages = Run(Definition(
      sql, Band("bndTitulo", "rbTitle", 40, Label("lblTitulo", 0, "TITULO")) +
               Band("bndColunas", "rbColumnHeader", 20, Label("lblColunas", 0, "COLUNAS")) +
               Band("bndDetalhe", "rbDetail", 150, Field("fldChave", 0, "CHAVE")) +
               Band("bndResumo", "rbSummary", 30, Label("lblFim", 0, "FIM") + Count("cnt", 200)) +
               Band("bndRodape", "rbPageFooter", 20,
                    Element("sysPagina", "TReportSystemData", 0,
                            "      Data = sdPageNumber\n      Caption = 'Pagina '\n"))));
  const std::vector<std::string> keys = Column(sql);
  ASSERT_GT(pages.Count(), 2) << "the rows fill several pages";
  std::vector<std::string> details;
  for (int i = 0; i < pages.Count(); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::string> lines = Lines(pages.pages[static_cast<std::size_t>(i)]);
    if (i == 0) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), "TITULO");
      lines.erase(lines.begin());
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "COLUNAS");
    EXPECT_EQ(lines.back(), "Pagina " + std::to_string(i + 1));
    if (i + 1 == pages.Count()) {
      EXPECT_EQ(lines[lines.size() - 2], "FIM " + std::to_string(keys.size()));
      lines.pop_back();
    }
    details.insert(details.end(), lines.begin() + 1, lines.end() - 1);
    for (const TPageText& text : pages.pages[static_cast<std::size_t>(i)].texts) {
      if (text.text.ToUtf8().rfind("Pagina", 0) == 0) continue;
      EXPECT_LE(text.top + text.height, pages.height - 28 - 20) << text.text.ToUtf8();
    }
  }
  EXPECT_EQ(details, keys);
}

TEST_F(ReportLayout, GroupsRestartWithTheirOuterGroupAndTotalOnlyTheirOwnRows) {
  const char* const sql =
      "SELECT CDFILIAL, CDLOJA, CDCAIXA, CASE WHEN CDCAIXA IN ('001', '004') THEN NULL ELSE "
      "NMCAIXA END AS NOME FROM CAIXA ORDER BY CDFILIAL, CDLOJA, CDCAIXA";
  const TReportPages pages = Run(Definition(
      sql,
      Band("bndFilial", "rbGroupHeader", 14, Label("lblF", 0, "F") + Field("fldF", 130, "CDFILIAL"),
           "CDFILIAL") +
          Band("bndLoja", "rbGroupHeader", 14, Label("lblL", 0, "L") + Field("fldL", 130, "CDLOJA"),
               "CDLOJA") +
          Band("bndDetalhe", "rbDetail", 14, Field("fldCaixa", 0, "CDCAIXA")) +
          Band("bndFimLoja", "rbGroupFooter", 14,
               Label("lblFL", 0, "fim loja") + Count("cntL", 130) + Count("cntNomes", 260, "NOME"),
               "CDLOJA") +
          Band("bndFimFilial", "rbGroupFooter", 14,
               Label("lblFF", 0, "fim filial") + Count("cntF", 130), "CDFILIAL") +
          Band("bndResumo", "rbSummary", 14, Label("lblT", 0, "total") + Count("cntT", 130))));
  ASSERT_EQ(pages.Count(), 1);
  std::vector<std::string> expected;
  const auto rows = Hand(sql);
  ASSERT_FALSE(rows.empty());
  std::string branch, store;
  int inStore = 0, named = 0, inBranch = 0;
  auto closeStore = [&] {
    expected.push_back("fim loja " + std::to_string(inStore) + " " + std::to_string(named));
  };
  for (const auto& row : rows) {
    const std::string b = row[0].toString().toStdString(), s = row[1].toString().toStdString();
    if (b != branch) {
      if (!branch.empty()) {
        closeStore();
        expected.push_back("fim filial " + std::to_string(inBranch));
      }
      expected.push_back("F " + b);
      expected.push_back("L " + s);
      branch = b;
      store = s;
      inStore = named = inBranch = 0;
    } else if (s != store) {
      closeStore();
      expected.push_back("L " + s);
      store = s;
      inStore = named = 0;
    }
    ++inStore;
    ++inBranch;
    named += row[3].isNull() ? 0 : 1;
    expected.push_back(row[2].toString().toStdString());
  }
  closeStore();
  expected.push_back("fim filial " + std::to_string(inBranch));
  expected.push_back("total " + std::to_string(rows.size()));
  EXPECT_EQ(Lines(pages.pages[0]), expected);
}

TEST_F(ReportLayout, FieldsAndTheRunsDatePrintInTheBrazilianForm) {
  const char* const sql =
      "SELECT MIN(DTVENDA) AS DIA, SUM(VRTOTITEM) AS VALOR, 1234567 AS INTEIRO FROM VENDA, ITVENDA";
  const TReportPages pages = Run(Definition(
      sql, Band("bndDetalhe", "rbDetail", 14,
                Field("fldDia", 0, "DIA") +
                    Element("fldValor", "TReportField", 130,
                            "      FieldName = 'VALOR'\n      Decimals = 2\n") +
                    Field("fldInteiro", 260, "INTEIRO") +
                    Element("sysDia", "TReportSystemData", 390, "      Data = sdDate\n"))));
  const auto hand = Hand(sql);
  ASSERT_EQ(hand.size(), 1u);
  const QDate day = hand[0][0].toDate();
  ASSERT_TRUE(day.isValid());
  ASSERT_EQ(pages.Count(), 1);
  EXPECT_EQ(Lines(pages.pages[0]),
            (std::vector<std::string>{day.toString("dd/MM/yyyy").toStdString() + " " +
                                      Br(hand[0][1].toDouble(), 2) + " 1.234.567 " +
                                      QDate::currentDate().toString("dd/MM/yyyy").toStdString()}));
}
}  // namespace

// Pages laid out from a definition and the rows of its query on the tiny sample: headers and
// footers on every page, every row once and in order, groups that restart, totals of their own
// group, and fields in the Brazilian form.
#include <QDate>

#include "ReportFixture.h"
#include "TestDefinitions.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"

namespace {
// Needs the host only for its database connection: no screen is opened, and the definitions go
// straight to RunReport. Expected values come from running the same SQL through Hand, so the tests
// do not depend on fixed sample contents.
class ReportLayout : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartHost());
  }
  // Reads the definition text and runs it without parameter values, so the SQL in it must not need
  // any. The list of taken parameters is dropped.
  TReportPages Run(const std::string& text) {
    auto definition = TReportDefinition::Read(text, "layout");
    std::vector<TTakenParam> taken;
    return RunReport(*definition, {}, taken);
  }
  // Only the first column of each row is kept, as text; a null becomes an empty string.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> values;
    for (const auto& row : Hand(sql)) values.push_back(row[0].toString().toStdString());
    return values;
  }
};

// Details 150 high make a few rows fill a page, so the small sample is enough to force several
// page breaks. The expected keys come from the same ordered query.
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
    std::vector<std::string> lines = Lines(pages.Page(i));
    // The title belongs to the first page alone. Removing it there lets the checks below treat
    // every page alike, starting with the column header.
    if (i == 0) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), "TITULO");
      lines.erase(lines.begin());
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "COLUNAS");
    EXPECT_EQ(lines.back(), "Pagina " + std::to_string(i + 1));
    // The summary stands just above the footer of the last page. Dropping the footer here makes
    // the summary the last line, so the end() - 1 below leaves out the summary instead: COLUNAS,
    // k1, FIM 9, Pagina 3 contributes only k1.
    if (i + 1 == pages.Count()) {
      EXPECT_EQ(lines[lines.size() - 2], "FIM " + std::to_string(keys.size()));
      lines.pop_back();
    }
    details.insert(details.end(), lines.begin() + 1, lines.end() - 1);
    for (const TPageText& text : pages.Page(i).texts) {
      // The footer is meant to stand below the limit checked next, so its text is left out.
      if (text.text.ToUtf8().rfind("Pagina", 0) == 0) continue;
      // The bottom edge of every other text must leave free the 20 of the footer band and a
      // further 28 at the foot of the page.
      EXPECT_LE(text.top + text.height, pages.height - 28 - 20) << text.text.ToUtf8();
    }
  }
  // Comparing the joined pages with the whole key list catches a row lost, doubled or moved at a
  // page break.
  EXPECT_EQ(details, keys);
}

TEST_F(ReportLayout, GroupsRestartWithTheirOuterGroupAndTotalOnlyTheirOwnRows) {
  // Names of 001 and 004 are made null so that the count over NOME differs from the plain row
  // count: a store with three rows, one of them 001, must end with "fim loja 3 2".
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
  // The bands are low enough for one page, and the comparison at the end reads only page 0.
  ASSERT_EQ(pages.Count(), 1);
  std::vector<std::string> expected;
  const auto rows = Hand(sql);
  ASSERT_FALSE(rows.empty());
  // The loop below replays the grouping by hand and writes the lines the report should print. An
  // empty branch means that no group is open yet.
  std::string branch, store;
  int inStore = 0, named = 0, inBranch = 0;
  auto closeStore = [&] {
    expected.push_back("fim loja " + std::to_string(inStore) + " " + std::to_string(named));
  };
  for (const auto& row : rows) {
    const std::string b = row[0].toString().toStdString(), s = row[1].toString().toStdString();
    // The branch is tested before the store, since a new branch also starts a new store group even
    // if the store code stays the same. The inner footer is written first, then the outer one.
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
      // Only the store's counters start again here; inBranch runs on to the branch footer.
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
  // No later row closes the last store and branch, so their footers are added here, before the
  // grand total over all rows.
  closeStore();
  expected.push_back("fim filial " + std::to_string(inBranch));
  expected.push_back("total " + std::to_string(rows.size()));
  EXPECT_EQ(Lines(pages.Page(0)), expected);
}

// Both sides use the same query, so the amounts themselves do not matter, only how they are
// written. Aggregates make it a single row and therefore a single detail line.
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
  // MIN over no rows is null, so an empty sample stops here instead of comparing blank fields.
  ASSERT_TRUE(day.isValid());
  ASSERT_EQ(pages.Count(), 1);
  // The four fields stand side by side and are read as one line joined by blanks. The whole number
  // 1234567 gets its thousands points without any Decimals setting, and the run's date has the
  // same form as a date field.
  EXPECT_EQ(Lines(pages.Page(0)),
            (std::vector<std::string>{day.toString("dd/MM/yyyy").toStdString() + " " +
                                      Br(hand[0][1].toDouble(), 2) + " 1.234.567 " +
                                      QDate::currentDate().toString("dd/MM/yyyy").toStdString()}));
}
}  // namespace

namespace {
// A report of several pages whose branch groups go on from page to page.
std::string ContinuedGroups(bool repeat) {
  return Definition("SELECT CDFILIAL, CDCAIXA FROM CAIXA ORDER BY CDFILIAL, CDCAIXA",
                    Band("bndColunas", "rbColumnHeader", 20, Label("lblColunas", 0, "COLUNAS")) +
                        Band("bndFilial", "rbGroupHeader", 20,
                             Label("lblF", 0, "F") + Field("fldF", 130, "CDFILIAL") +
                                 (repeat ? Element("lblCont", "TReportLabel", 260,
                                                   "      Caption = '(continua'#231#227'o)'\n"
                                                   "      ContinuedOnly = True\n")
                                         : ""),
                             "CDFILIAL", repeat ? "    RepeatOnNewPage = True\n" : "") +
                        Band("bndDetalhe", "rbDetail", 150, Field("fldCaixa", 0, "CDCAIXA")) +
                        Band("bndFimFilial", "rbGroupFooter", 20,
                             Label("lblFim", 0, "fim") + Count("cnt", 130), "CDFILIAL") +
                        Band("bndRodape", "rbPageFooter", 20,
                             Element("sysPagina", "TReportSystemData", 0,
                                     "      Data = sdPageNumber\n      Caption = 'Pagina '\n"
                                     "      ShowPageCount = True\n")));
}

// Each page's lines between its column headers and its footer.
std::vector<std::vector<std::string>> Bodies(const TReportPages& pages) {
  // Relies on the page having no title, so that its first line is the column header and its last
  // the footer; a page with fewer than two lines would give an invalid range.
  std::vector<std::vector<std::string>> bodies;
  for (int p = 0; p < pages.Count(); ++p) {
    const std::vector<std::string> lines = Lines(pages.Page(p));
    bodies.emplace_back(lines.begin() + 1, lines.end() - 1);
  }
  return bodies;
}

// Follows the open group from page to page. A page that begins inside a group must start with that
// group's header and the mark; the remaining lines must equal those of the same report without
// repeats.
TEST_F(ReportLayout, AGroupThatGoesOnToANewPageRepeatsItsHeaderThereMarkedAsContinued) {
  const TReportPages plain = Run(ContinuedGroups(false));
  const TReportPages repeated = Run(ContinuedGroups(true));
  ASSERT_GT(repeated.Count(), 2) << "the rows fill several pages";
  const std::string continued = " (continuação)";
  std::vector<std::string> flat, plainFlat;
  std::string open;  // the branch whose group is open
  int repeats = 0;
  const auto bodies = Bodies(repeated);
  for (std::size_t p = 0; p < bodies.size(); ++p) {
    SCOPED_TRACE(p);
    std::vector<std::string> body = bodies[p];
    ASSERT_FALSE(body.empty());
    // If "F 0001" was printed and its "fim" line has not come yet, the new page must start with "F
    // 0001 (continuação)". The line is then taken out, so that flat holds only what the plain
    // report also prints.
    if (!open.empty()) {
      EXPECT_EQ(body.front(), std::string("F ").append(open).append(continued));
      body.erase(body.begin());
      ++repeats;
    }
    for (const std::string& line : body) {
      // A header that opens its group must not carry the mark, nor may any detail or footer line.
      EXPECT_EQ(line.find("continuação"), std::string::npos) << line;
      // A header line opens a group and a "fim" line closes it, so a group that ends exactly at
      // the foot of a page expects no repeat on the next one.
      if (line.rfind("F ", 0) == 0) open = line.substr(2);
      if (line.rfind("fim ", 0) == 0) open.clear();
      flat.push_back(line);
    }
  }
  // Without this check the test would pass even if no group ever crossed a page break.
  EXPECT_GT(repeats, 0) << "some group goes on to a new page";
  for (const auto& body : Bodies(plain))
    plainFlat.insert(plainFlat.end(), body.begin(), body.end());
  // Apart from its repeated headers the report prints what it printed without them.
  EXPECT_EQ(flat, plainFlat);
  // A repeated header is no row of the table.
  for (const TReportPages* pages : {&plain, &repeated}) {
    // Both tables must hold as many group headers as the plain report prints, so repeats on paper
    // do not add rows to an export.
    const std::vector<TTableRow> rows = RowsOf(pages->table.rows);
    EXPECT_EQ(std::count_if(
                  rows.begin(), rows.end(),
                  [](const TTableRow& row) { return row.kind == TTableRowKind::trGroupHeader; }),
              std::count_if(plainFlat.begin(), plainFlat.end(),
                            [](const std::string& l) { return l.rfind("F ", 0) == 0; }));
  }
}

// The total is known only once all pages are laid out, yet the first page must show it already:
// with three pages it reads "Pagina 1 de 3".
TEST_F(ReportLayout, APageNumberWithThePageCountPrintsNOfMOnEveryPage) {
  const TReportPages pages = Run(ContinuedGroups(true));
  ASSERT_GT(pages.Count(), 2);
  for (int p = 0; p < pages.Count(); ++p) {
    EXPECT_EQ(Lines(pages.Page(p)).back(),
              "Pagina " + std::to_string(p + 1) + " de " + std::to_string(pages.Count()));
  }
}

// The columns stand at 0, 130 and 260, but several bands name their elements out of that order, so
// the table has to sort by position and not by the order in the definition.
TEST_F(ReportLayout, TheTableHoldsEachElementTypedInTheColumnBelowWhichItStands) {
  const char* const sql =
      "SELECT L.CDLOJA, L.NMLOJA, C.CDCAIXA, C.NMCAIXA, 1.5 * CAST(C.CDCAIXA AS INTEGER) AS VALOR "
      "FROM CAIXA C JOIN LOJA L ON L.CDFILIAL = C.CDFILIAL AND L.CDLOJA = C.CDLOJA "
      "WHERE C.CDFILIAL = '0001' ORDER BY L.CDLOJA, C.CDCAIXA";
  const std::string right = "      Alignment = taRightJustify\n";
  const TReportPages pages = Run(Definition(
      sql,
      Band("bndTitulo", "rbTitle", 40,
           Label("lblA", 130, "segunda") + Label("lblB", 0, "primeira") +
               Element("lblC", "TReportLabel", 0, "      Top = 20\n      Caption = 'outra'\n")) +
          Band("bndColunas", "rbColumnHeader", 20,
               Label("lblNome", 130, "Nome") + Label("lblCodigo", 0, "Codigo") +
                   Element("lblValor", "TReportLabel", 260, right + "      Caption = 'Valor'\n")) +
          Band("bndLoja", "rbGroupHeader", 14,
               Label("lblLoja", 0, "Loja") + Field("fldLoja", 130, "CDLOJA") +
                   Field("fldNmLoja", 180, "NMLOJA"),
               "CDLOJA") +
          Band("bndDetalhe", "rbDetail", 14,
               Field("fldCaixa", 0, "CDCAIXA") + Field("fldNmCaixa", 130, "NMCAIXA") +
                   Element("fldValor", "TReportField", 260,
                           right + "      FieldName = 'VALOR'\n      Decimals = 2\n")) +
          Band("bndFimLoja", "rbGroupFooter", 14,
               Label("lblFim", 130, "Total") + Count("cntLoja", 190) +
                   Element("totValor", "TReportTotal", 260,
                           right + "      FieldName = 'VALOR'\n      Decimals = 2\n"),
               "CDLOJA")));
  const TReportTable& table = pages.table;
  // Elements at the same height form one title line, joined from left to right; the label with Top
  // = 20 becomes a second line.
  ASSERT_EQ(table.title.size(), 2u);
  EXPECT_EQ(table.title[0].text.ToUtf8(), "primeira segunda");
  EXPECT_EQ(table.title[1].text.ToUtf8(), "outra");
  ASSERT_EQ(table.columns.size(), 3u);
  EXPECT_EQ(table.columns[0].caption.ToUtf8(), "Codigo");
  EXPECT_EQ(table.columns[1].caption.ToUtf8(), "Nome");
  EXPECT_EQ(table.columns[2].caption.ToUtf8(), "Valor");
  EXPECT_EQ(table.groupCaptions, std::vector<AnsiString>{"Loja"});

  using TKind = TReportValue::TKind;
  const auto rows = Hand(sql);
  ASSERT_FALSE(rows.empty());
  const std::vector<TTableRow> tableRows = RowsOf(table.rows);
  // Index of the next table row to check. Headers, details and footers each move it on by one, so
  // the rows must come in exactly the printed order.
  std::size_t at = 0;
  std::string store;
  int count = 0;
  double sum = 0;
  // Checks the footer of the store just finished, using count and sum before they are reset. A
  // failed ASSERT in here leaves only the lambda, not the test.
  auto expectFooter = [&] {
    ASSERT_LT(at, tableRows.size());
    const TTableRow& footer = tableRows[at++];
    EXPECT_EQ(footer.kind, TTableRowKind::trGroupFooter);
    EXPECT_EQ(footer.level, 0);
    // The footer has nothing at the first column. Its label at 130 and count at 190 both fall into
    // the second, which therefore reads like "Total 3".
    EXPECT_TRUE(footer.cells[0].IsEmpty());
    EXPECT_EQ(footer.cells[1].Printed().ToUtf8(), "Total " + std::to_string(count));
    EXPECT_EQ(footer.cells[2].kind, TKind::vkNumber);
    EXPECT_DOUBLE_EQ(footer.cells[2].number, sum);
  };
  for (const auto& row : rows) {
    const std::string code = row[0].toString().toStdString();
    if (code != store) {
      // The first store has no predecessor, so no footer is expected before its header.
      if (!store.empty()) expectFooter();
      store = code;
      count = 0;
      sum = 0;
      ASSERT_LT(at, tableRows.size());
      const TTableRow& header = tableRows[at++];
      EXPECT_EQ(header.kind, TTableRowKind::trGroupHeader);
      // The group's name joins the two fields, code and store name, without the label "Loja",
      // which stands alone in the first cell.
      const std::string group = code + " " + row[1].toString().toStdString();
      EXPECT_EQ(header.group.ToUtf8(), group);
      EXPECT_EQ(header.cells[0].Printed().ToUtf8(), "Loja");
      EXPECT_EQ(header.cells[1].Printed().ToUtf8(), group);
    }
    ++count;
    // VALOR is one and a half times the code as a number, so 003 adds 4.5; such sums are exact in
    // a double.
    sum += row[4].toDouble();
    ASSERT_LT(at, tableRows.size());
    const TTableRow& detail = tableRows[at++];
    EXPECT_EQ(detail.kind, TTableRowKind::trDetail);
    EXPECT_EQ(detail.page, 1);
    ASSERT_EQ(detail.cells.size(), 3u);
    // A code that looks like a number stays a text.
    EXPECT_EQ(detail.cells[0].kind, TKind::vkText);
    EXPECT_EQ(detail.cells[0].text.ToUtf8(), row[2].toString().toStdString());
    EXPECT_EQ(detail.cells[1].text.ToUtf8(), row[3].toString().toStdString());
    EXPECT_EQ(detail.cells[2].kind, TKind::vkNumber);
    EXPECT_EQ(detail.cells[2].decimals, 2);
    EXPECT_DOUBLE_EQ(detail.cells[2].number, row[4].toDouble());
  }
  // The last store is closed by the end of the data and not by a change of code.
  expectFooter();
  // No row may be left over: titles and column headers are kept apart from the table's rows.
  EXPECT_EQ(at, tableRows.size());
}
}  // namespace

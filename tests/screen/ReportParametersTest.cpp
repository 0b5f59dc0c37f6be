// What the chosen report's query receives from the filters, for definitions that declare different
// sets of the parameters, and the order in which the report actions check the filters first.
#include <fstream>

#include "HostFixture.h"
#include "qr/ReportDesignerDialog.h"

namespace {
// Builds a report definition with a chosen set of query parameters, runs it through the screen's
// report actions and compares what the parameters took. Definition turns a list of Declared into
// the definition text, and StartWith saves it among the reports before the host starts and the
// screen opens. Results are read in two ways: Taken returns the whole list from the dialog in
// order, while "expect param" steps look at single names inside a script. kPeriod and Print are
// script fragments, joined with the period first because printing is refused without its dates.
struct Declared {
  std::string name;
  std::string value;  // the value the definition gives it; empty for none
};

// A report of the screen's code whose query declares exactly these parameters.
std::string Definition(const std::vector<Declared>& params) {
  // The clause opens with a condition that holds by itself, so each parameter can add its own AND
  // line. The added conditions hold for null and for a value alike, so the filters never change
  // which rows the query returns.
  std::string where = "'WHERE 1 = 1'";
  std::string items;
  for (const Declared& p : params) {
    where += "\n      '  AND (:" + p.name + " IS NULL OR 1 = 1)'";
    items += "      item\n        Name = '" + p.name + "'\n        ParamType = ptInput\n";
    // An empty value leaves the Value line out, and such a parameter reads as null unless a filter
    // writes it. That is how the tests tell an untouched parameter from one set to an empty text.
    if (!p.value.empty()) items += "        Value = '" + p.value + "'\n";
    items += "      end\n";
  }
  // The parenthesis after the where lines closes SQL.Strings and the angle bracket after the items
  // closes Params, so the two pieces built above must not close them themselves.
  return "object rptParams: TReportDefinition\n"
         "  ReportCode = 'Svc471'\n"
         "  Title = 'Parametros'\n"
         "  object qryRelatorio: TADOIBQuery\n"
         "    SQL.Strings = (\n"
         "      'SELECT CDFILIAL FROM FILIAL'\n      " +
         where +
         ")\n"
         "    Params = <\n" +
         items +
         "    >\n"
         "  end\n"
         "  object bndDetalhe: TReportBand\n"
         "    BandType = rbDetail\n"
         "    Height = 13\n"
         "    object fldFilial: TReportField\n"
         "      Left = 0\n      Top = 0\n      Width = 50\n      Height = 12\n"
         "      FieldName = 'CDFILIAL'\n"
         "    end\n"
         "  end\n"
         "end\n";
}

// Thirteen parameters: the branch, five pairs such as P_CDLOJA with P_TCDLOJA, and the two dates.
// Their order is the one Taken is compared in, and none has a value of its own, so a value that is
// not null after a run came from the filters.
const std::vector<Declared> kAll = {
    {"P_CDFILIAL", ""},    {"P_CDLOJA", ""},     {"P_TCDLOJA", ""},     {"P_CDCAIXA", ""},
    {"P_TCDCAIXA", ""},    {"P_CDCLIENTE", ""},  {"P_TCDCLIENTE", ""},  {"P_CDSERVFILI", ""},
    {"P_TCDSERVFILI", ""}, {"P_CDTIPOCONS", ""}, {"P_TCDTIPOCONS", ""}, {"P_DTVENDAINI", ""},
    {"P_DTVENDAFIN", ""}};

class ReportParameters : public HostFixture {
 protected:
  // Writes the report after the shipped ones, so it stands at item index 3.
  void StartWith(const std::string& definition) {
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the host starts.
    std::ofstream(options_.reports + "/Svc471_90_params.rep") << definition;
    StartHost();
    ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  }
  // The names and values the last run took, in the collection's order.
  std::vector<std::pair<std::string, std::string>> Taken() {
    std::vector<std::pair<std::string, std::string>> taken;
    auto* dialog = dynamic_cast<TReportDesignerDialog*>(ScreenComponent("rpddPadrao"));
    if (!dialog) return taken;
    for (const TTakenParam& p : dialog->TakenParams()) {
      // Null is written bare and a text inside quotes, so null, an empty text and the text "null"
      // give three different strings.
      taken.emplace_back(p.name.ToUtf8(),
                         p.value.IsNull() ? "null" : "\"" + p.value.AsText().ToUtf8() + "\"");
    }
    return taken;
  }
  std::string Print() {
    // The answer has to stand before the click, because the dialog that waits for it opens while
    // the click is being handled.
    return "answer print pdf \"" + dir_.path().toStdString() + "/out.pdf\"\nclick sbtPrint\n";
  }
  // Only digits are typed, as day, month and year; the field supplies the slashes, so 31012025
  // arrives as 31/01/2025.
  static constexpr const char* kPeriod =
      "click depDataIni\ntype \"01012025\"\nclick depDataFim\ntype \"31012025\"\n";
};

TEST_F(ReportParameters, AllModesGiveTheMarkersAndThePeriodItsDates) {
  StartWith(Definition(kAll));
  ASSERT_TRUE(Play(std::string("select cbbReportNames 3\n") + kPeriod + Print()));
  // In all mode the list parameter takes an empty text, not null, and its partner takes "T". The
  // branch is 0001 although the script never types one.
  EXPECT_EQ(Taken(),
            (std::vector<std::pair<std::string, std::string>>{{"P_CDFILIAL", "\"0001\""},
                                                              {"P_CDLOJA", "\"\""},
                                                              {"P_TCDLOJA", "\"T\""},
                                                              {"P_CDCAIXA", "\"\""},
                                                              {"P_TCDCAIXA", "\"T\""},
                                                              {"P_CDCLIENTE", "\"\""},
                                                              {"P_TCDCLIENTE", "\"T\""},
                                                              {"P_CDSERVFILI", "\"\""},
                                                              {"P_TCDSERVFILI", "\"T\""},
                                                              {"P_CDTIPOCONS", "\"\""},
                                                              {"P_TCDTIPOCONS", "\"T\""},
                                                              {"P_DTVENDAINI", "\"01/01/2025\""},
                                                              {"P_DTVENDAFIN", "\"31/01/2025\""}}));
}

TEST_F(ReportParameters, ListModesGiveTheSelectionsAndADisabledGroupIsStillBound) {
  StartWith(Definition(kAll));
  // Item 2 comes first because only that report enables the service and consumer-type controls
  // clicked below. The consumer type is picked after the customers, since the customer search
  // empties the types already chosen. Several codes arrive joined by a comma without a space, as
  // in "01,03".
  ASSERT_TRUE(Play(std::string("select cbbReportNames 2\n") +
                   "click rdbLojaLista\nanswer pick \"01\" \"03\"\nclick btpLoja\n"
                   "click rbtListaCaixa\nanswer pick \"0001002\"\nclick btnCaixa\n"
                   "click rbtListaClie\nanswer pick \"000003\" \"000005\"\nclick btpCliente\n"
                   "click rbtListaServico\nanswer pick \"00006\"\nclick btnPesqServico\n"
                   "click rbtListaTipoCons\nanswer pick \"05\"\nclick BtnPesqTipoCons\n"
                   // The parameter report disables the service and type groups; their choices stay.
                   "select cbbReportNames 3\n" +
                   kPeriod + Print() +
                   "expect param P_CDLOJA \"01,03\"\nexpect param P_TCDLOJA \"\"\n"
                   "expect param P_CDCAIXA \"0001002\"\nexpect param P_TCDCAIXA \"\"\n"
                   "expect param P_CDCLIENTE \"000003,000005\"\nexpect param P_TCDCLIENTE \"\"\n"
                   "expect param P_CDSERVFILI \"00006\"\nexpect param P_TCDSERVFILI \"\"\n"
                   "expect param P_CDTIPOCONS \"05\"\nexpect param P_TCDTIPOCONS \"\"\n"));
}

TEST_F(ReportParameters, APairWithOneNameMissingIsSkippedWholeAndAloneDatesAreWritten) {
  // P_CDLOJA and P_CDCLIENTE are declared without their partners, so neither is written: the first
  // stays null and the second keeps "definido". A date has no partner and is written by itself.
  StartWith(Definition({{"P_CDLOJA", ""}, {"P_DTVENDAFIN", ""}, {"P_CDCLIENTE", "definido"}}));
  ASSERT_TRUE(Play(std::string("select cbbReportNames 3\n") + kPeriod + Print()));
  EXPECT_EQ(Taken(),
            (std::vector<std::pair<std::string, std::string>>{{"P_CDLOJA", "null"},
                                                              {"P_DTVENDAFIN", "\"31/01/2025\""},
                                                              {"P_CDCLIENTE", "\"definido\""}}));
}

TEST_F(ReportParameters, AQueryWithoutAnyOfTheNamesReceivesNothing) {
  StartWith(Definition({{"P_OUTRO", ""}}));
  ASSERT_TRUE(Play(std::string("select cbbReportNames 3\n") + kPeriod + Print()));
  EXPECT_EQ(Taken(), (std::vector<std::pair<std::string, std::string>>{{"P_OUTRO", "null"}}));
}

TEST_F(ReportParameters, ReportEditTakesEmptyFiltersAsTheyAre) {
  StartWith(Definition(kAll));
  // Four Backspaces clear the four characters of the branch code. The register filter is in list
  // mode with nothing chosen, which gives an empty text for both names of its pair, where all mode
  // would give "T" for the second; empty dates arrive as null, not as empty texts.
  ASSERT_TRUE(Play(
      "select cbbReportNames 3\n"
      "click edtCdFilial\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
      "click rbtListaCaixa\n"
      "answer designer close\nclick sbtReportEdit\n"
      "expect param P_CDFILIAL \"\"\n"
      "expect param P_CDCAIXA \"\"\nexpect param P_TCDCAIXA \"\"\n"
      "expect param P_DTVENDAINI null\nexpect param P_DTVENDAFIN null\n"));
}

TEST_F(ReportParameters, TheFirstFailingCheckWinsAndStopsTheAction) {
  StartWith(Definition(kAll));
  // Branch and start date both empty: only the branch is reported.
  EXPECT_TRUE(Play(
      "click edtCdFilial\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
      "click rbtListaCaixa\n"
      "click sbtPrint\nexpect message \"Filial deve ser informada.\"\nexpect focus edtCdFilial\n"
      "type \"1\"\nkey Tab\n"
      // A list with nothing chosen is refused before the dates are looked at.
      "click sbtPreview\nexpect message \"Caixa deve ser informado.\"\n"
      "click rbtTodosCaixa\n"
      "click sbtSalvarComo\nexpect message \"Data inicial deve ser informada.\"\n"));
  // Print, preview and save were each refused once, and none of them got as far as handing
  // parameters to the report.
  EXPECT_TRUE(Taken().empty());
}

TEST_F(ReportParameters, EachActionRunsTheReportOnceWhenEveryCheckPasses) {
  StartWith(Definition(kAll));
  // A second run would open a second dialog, which no answer waits for, and fail the script.
  EXPECT_TRUE(Play(std::string("select cbbReportNames 3\n") + kPeriod + Print() +
                   "answer preview pdf \"" + dir_.path().toStdString() +
                   "/preview.pdf\"\n"
                   "click sbtPreview\n"
                   "answer input cancel\nclick sbtSalvarComo\n"
                   "answer designer close\nclick sbtReportEdit\n"));
  // Print and preview write to different files, so each file shows that its own action ran. The
  // save is cancelled at its input and the designer is closed, so neither leaves a file to look
  // for.
  EXPECT_TRUE(std::ifstream(dir_.path().toStdString() + "/out.pdf").good());
  EXPECT_TRUE(std::ifstream(dir_.path().toStdString() + "/preview.pdf").good());
}
}  // namespace

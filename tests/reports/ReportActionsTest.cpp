// The base screen's four actions on the chosen report, on the real screen: print through the print
// dialog, preview, save as and report edit, each running the report once through rpddPadrao.
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "DialogHook.h"
#include "ExpectedReport.h"
#include "MessageCatcher.h"
#include "ReportFixture.h"
#include "db/Params.h"
#include "qr/ReportDefinition.h"
#include "vcl/StdCtrls.h"

namespace {
// The first test compares this list whole, so a name, a type or a place in the order that changes
// in the shipped report fails it. TheQueryTakesTheValuesTheEventWrote walks the same list to put
// its expected values in declared order.
const std::vector<TSeenParam> kStoreReportParams = {
    {"P_CDFILIAL", TFieldType::ftString, true},    {"P_CDLOJA", TFieldType::ftString, true},
    {"P_TCDLOJA", TFieldType::ftString, true},     {"P_CDCAIXA", TFieldType::ftString, true},
    {"P_TCDCAIXA", TFieldType::ftString, true},    {"P_CDCLIENTE", TFieldType::ftString, true},
    {"P_TCDCLIENTE", TFieldType::ftString, true},  {"P_DTVENDAINI", TFieldType::ftDateTime, true},
    {"P_DTVENDAFIN", TFieldType::ftDateTime, true}};

// Each test starts on the open screen with all filters given, the first report chosen and nothing
// run yet. Tests drive it either by Play, whose script puts the answer line before the click that
// needs it, or by a DialogHook set up before ClickControl. The fixture's seenParams and seenFlags
// grow with each event, so a test that counts events clears them first.
class ReportActions : public ReportFixture {
 protected:
  // The base SetUp comes first because OpenScreen builds on it. A fatal failure in OpenScreen
  // returns from here, so Give never meets a screen that did not open.
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
  }
  TComboBox& ReportList() { return *dynamic_cast<TComboBox*>(ScreenComponent("cbbReportNames")); }
};

TEST_F(ReportActions, EveryActionRaisesTheEventOnceWithTheDeclaredParametersBeforeTheirValues) {
  // The scripts run in turn on one screen, so what one leaves is where the next starts. Saving a
  // copy makes that copy the chosen report, which is why the third script goes back to item 0
  // before the designer opens.
  const std::string scripts[] = {
      "answer print pdf \"" + Temp("a.pdf") + "\"\nclick sbtPrint\n",
      "answer preview pdf \"" + Temp("b.pdf") + "\"\nclick sbtPreview\n",
      "answer input \"Cópia\"\nclick sbtSalvarComo\nselect cbbReportNames 0\n",
      "answer designer close\nclick sbtReportEdit\n",
  };
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    // Emptied for each script, so that the size of 1 below counts this action alone and not those
    // before it.
    seenParams.clear();
    seenFlags.clear();
    ASSERT_TRUE(Play(script));
    ASSERT_EQ(seenParams.size(), 1u);
    EXPECT_EQ(seenParams[0], kStoreReportParams);
    EXPECT_TRUE(seenFlags[0]);
  }
}

TEST_F(ReportActions, TheQueryTakesTheValuesTheEventWrote) {
  // AllFilters has an empty P_CDLOJA and "T" in P_TCDLOJA. Turning both round, a code in the first
  // and nothing in the second, narrows the report to store 02.
  const TParamValues given =
      With(AllFilters(), {{"P_CDLOJA", Variant("02")}, {"P_TCDLOJA", Variant("")}});
  Give(given);
  ASSERT_TRUE(Play("answer print pdf \"" + Temp("a.pdf") + "\"\nclick sbtPrint\n"));
  std::vector<std::pair<std::string, std::string>> taken, expected;
  // What the run took, in the order it took it, as name and text pairs that can be compared and
  // printed on a failure.
  for (const TTakenParam& p : Dialog().TakenParams())
    taken.push_back({p.name.ToUtf8(), p.value.AsText().ToUtf8()});
  // The declared parameters are the outer loop, so the expected pairs come in declared order
  // whatever the order of the given values. A given value whose name the report does not declare
  // drops out.
  for (const TSeenParam& p : kStoreReportParams) {
    for (const auto& [name, value] : given) {
      if (name == p.name) expected.push_back({name, value.AsText().ToUtf8()});
    }
  }
  EXPECT_EQ(taken, expected);
  // The one store chosen is the one group of the report.
  const std::vector<std::string> lines = PdfLines(Temp("a.pdf"));
  // rfind with position 0 can match only at the start of the line, so a line such as "Total da
  // loja 02" is not counted as a group heading.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Loja ", 0) == 0; }),
            1);
  // The space after 02 is part of the match, so a longer code that merely begins with 02 would not
  // pass for this store.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind("Loja 02 ", 0) == 0; }),
            lines.end());
}

TEST_F(ReportActions, AHandlerThatClearsTheFlagStopsTheRun) {
  // The script answers no preview, because with the flag cleared none is to open. The empty
  // TakenParams shows that no query took values either, since this test has run nothing before.
  Dialog().BeforeGetQueryParams = [](TParams*, bool& flag) { flag = false; };
  EXPECT_TRUE(Play("click sbtPreview\n"));
  EXPECT_TRUE(Dialog().TakenParams().empty());
}

// A report's lines with the time of its run, which its page footers print, taken out: two runs
// print the same pages at different moments.
std::vector<std::string> WithoutRunTime(std::vector<std::string> lines) {
  // The clock part is optional in the pattern: both "Emitido em 01/03/2025" and "Emitido em
  // 01/03/2025 10:30" become "Emitido em". Whatever follows on the line stays and is still
  // compared.
  const std::regex when("^Emitido em [0-9/]+( [0-9:]+)?");
  for (std::string& line : lines) line = std::regex_replace(line, when, "Emitido em");
  return lines;
}

TEST_F(ReportActions, PreviewShowsTheSamePagesThatPrintingWrites) {
  ASSERT_TRUE(PrintToPdf(2, Temp("printed.pdf")));
  ASSERT_TRUE(Play("answer preview pdf \"" + Temp("previewed.pdf") + "\"\nclick sbtPreview\n"));
  const std::vector<std::string> printed = PdfLines(Temp("printed.pdf"));
  // Without this, two files with no text at all would compare equal and the test would prove
  // nothing.
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(WithoutRunTime(PdfLines(Temp("previewed.pdf"))), WithoutRunTime(printed));
}

TEST_F(ReportActions, ThePreviewPagesThroughTheReportAndZooms) {
  DialogHook hook;
  std::vector<std::string> labels;
  int widthBefore = 0, widthAfter = 0;
  // The callback only records, and the checks wait until the preview has closed, because the page
  // count is first known from the label after btnLast. For 5 pages the labels read page 1, 5, 4
  // and 1 of 5.
  hook.Await("qrPreview", [&](QWidget* preview) {
    auto* label = preview->findChild<QLabel*>("lblPage");
    auto* view = preview->findChild<QWidget*>("qrPageView");
    labels.push_back(label->text().toStdString());
    ClickButton(preview, "btnLast");
    labels.push_back(label->text().toStdString());
    ClickButton(preview, "btnPrior");
    labels.push_back(label->text().toStdString());
    ClickButton(preview, "btnFirst");
    labels.push_back(label->text().toStdString());
    widthBefore = view->width();
    // The widths are taken on either side of this click while the preview is still open, as its
    // widgets cannot be counted on after btnClose.
    ClickButton(preview, "btnZoomIn");
    widthAfter = view->width();
    ClickButton(preview, "btnClose");
  });
  ASSERT_TRUE(Play("select cbbReportNames 2\n"));
  ClickControl("sbtPreview");
  // Also guards the indexes below, should the preview never have come up.
  ASSERT_EQ(labels.size(), 4u);
  // The third report runs over several pages of the tiny sample.
  const std::string last = labels[1].substr(std::string("Página ").size());
  // The last page's number is the page count. The prefix is cut by its length in bytes, 8 because
  // á takes two in UTF-8, and stoi stops at the first character that is no digit, so "5 de 5"
  // gives 5.
  const int pages = std::stoi(last);
  // With only two pages, the page before the last would be the first, and btnPrior could not be
  // told from btnFirst.
  ASSERT_GT(pages, 2);
  EXPECT_EQ(labels[0], "Página 1 de " + std::to_string(pages));
  EXPECT_EQ(labels[2], "Página " + std::to_string(pages - 1) + " de " + std::to_string(pages));
  EXPECT_EQ(labels[3], labels[0]);
  EXPECT_GT(widthAfter, widthBefore);
  EXPECT_TRUE(hook.unexpected.empty());
}

TEST_F(ReportActions, SaveAsAddsACopyWithTheNewTitleAfterTheShippedOnesAndChoosesIt) {
  // Read before the action, to show below that saving a copy leaves the source file the same byte
  // for byte.
  const std::string original = FileText(Shipped(1));
  ASSERT_TRUE(
      Play("select cbbReportNames 1\nanswer input \"Caixas de Natal\"\nclick sbtSalvarComo\n"
           "expect cbbReportNames.ItemIndex \"3\"\n"));
  EXPECT_EQ(ListedTitles(),
            (std::vector<std::string>{
                "Consumo por Serviço por Loja", "Consumo por Serviço por Caixa",
                "Consumo por Serviço por Cliente e Tipo de Consumidor", "Caixas de Natal"}));
  EXPECT_EQ(FileText(Shipped(1)), original);
  // The copy's file is named by the report code and a four-digit number, not by its title, and
  // lies in the same folder as the shipped reports.
  const std::string copy = options_.reports + "/Svc471.copy-0001.rep";
  auto definition = TReportDefinition::Load(copy);
  EXPECT_EQ(definition->Title().ToUtf8(), "Caixas de Natal");
  // The copy is the report it was made from.
  ASSERT_TRUE(PrintToPdf(1, Temp("original.pdf")));
  ASSERT_TRUE(PrintToPdf(3, Temp("copy.pdf")));
  std::vector<std::string> fromCopy = PdfLines(Temp("copy.pdf"));
  std::vector<std::string> fromOriginal = PdfLines(Temp("original.pdf"));
  ASSERT_FALSE(fromCopy.empty());
  EXPECT_EQ(fromCopy[0], "Caixas de Natal");
  // The title lines differ on purpose, so only the bodies are held against each other.
  EXPECT_EQ(BodyOf(fromCopy), BodyOf(fromOriginal));
  // A second copy comes after the first, and the third report stays at its place.
  ASSERT_TRUE(
      Play("select cbbReportNames 0\nanswer input \"Lojas\"\nclick sbtSalvarComo\n"
           "expect cbbReportNames.ItemIndex \"4\"\n"));
  EXPECT_EQ(ListedTitles()[2], "Consumo por Serviço por Cliente e Tipo de Consumidor");
  // The second copy was made from item 0 and still lands at the end: shipped reports at 0 to 2,
  // the first copy at 3, this one at 4.
  EXPECT_EQ(ListedTitles()[4], "Lojas");
}

TEST_F(ReportActions, SaveAsCancelledOrWithoutATitleChangesNothing) {
  // A title of spaces alone counts as no title. Like a cancelled question it leaves the list and
  // the choice alone, and it raises no event, so the report is not run for nothing.
  for (const char* answer : {"answer input cancel", "answer input \"   \""}) {
    SCOPED_TRACE(answer);
    seenParams.clear();
    ASSERT_TRUE(Play(std::string(answer) +
                     "\nclick sbtSalvarComo\nexpect cbbReportNames.ItemIndex \"0\"\n"));
    EXPECT_EQ(ListedTitles().size(), 3u);
    EXPECT_TRUE(seenParams.empty());
  }
}

TEST_F(ReportActions, ACountsCaptionAgreesWithItsNumberInEveryShippedReport) {
  // The groups are the kind of total, an optional code, the count and its noun. In "Total da loja
  // 02 15 serviços 300,00" the code is 02 and the count 15; in "Total geral 1 linha 20,00" there
  // is no code. The space after the noun makes the pattern choose the plural where the line has
  // it.
  const std::regex total(
      "Total (do tipo|do cliente|da loja|do caixa|geral)( \\S+)? (\\d+) "
      "(serviço|serviços|linha|linhas) .*");
  // One customer's one service: groups of a single line.
  const auto sold = Hand(
      "SELECT V.CDCLIENTE, I.CDSERVFILI FROM VENDA V, ITVENDA I WHERE V.CDFILIAL = '0001' AND "
      "I.CDFILIAL = V.CDFILIAL AND I.CDCAIXA = V.CDCAIXA AND I.NRVENDA = V.NRVENDA "
      "ORDER BY V.CDCLIENTE, I.CDSERVFILI");
  ASSERT_FALSE(sold.empty());
  // The first row of the ordered query gives a customer and a service that do occur together, so
  // the reports are not empty. The texts are trimmed so that padding from the columns does not get
  // into the filters.
  const TParamValues one =
      With(AllFilters(), {{"P_CDCLIENTE", Variant(sold[0][0].toString().trimmed().toStdString())},
                          {"P_TCDCLIENTE", Variant("")},
                          {"P_CDSERVFILI", Variant(sold[0][1].toString().trimmed().toStdString())},
                          {"P_TCDSERVFILI", Variant("")}});
  const struct {
    TParamValues values;
    const char* expected;  // the number the counts then have: many, or one somewhere
  } runs[] = {{AllFilters(), "many"}, {one, "one"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.expected);
    Give(run.values);
    // Gathered over all three reports: the number each run is meant to bring about needs to turn
    // up in at least one of them.
    std::set<std::string> seen;
    for (int report = 0; report < 3; ++report) {
      SCOPED_TRACE(report);
      const std::string pdf = Temp("counts" + std::to_string(report) + ".pdf");
      ASSERT_TRUE(PrintToPdf(report, pdf));
      for (const std::string& line : PdfLines(pdf)) {
        std::smatch parts;
        if (!std::regex_match(line, parts, total)) continue;
        // Only the exact text "1" takes the singular. "1 serviço" and "0 serviços" agree; "0
        // serviço" and "2 linha" fail.
        const bool single = parts[3] == "1";
        const std::string word = parts[4];
        EXPECT_EQ(single, word == "serviço" || word == "linha") << line;
        seen.insert(single ? "one" : "many");
      }
    }
    // Keeps the loop from passing on nothing, as it would if no line matched the pattern or the
    // narrow filter never gave a count of one.
    EXPECT_EQ(seen.count(run.expected), 1u);
  }
}

TEST_F(ReportActions, SaveAsRefusesATitleTheListAlreadyHasWithoutRunningTheReport) {
  // The title unchanged, another report's title in other letters and with spaces around, and the
  // title of a copy saved from the list.
  ASSERT_TRUE(Play("answer input \"Lojas\"\nclick sbtSalvarComo\nselect cbbReportNames 0\n"));
  // Saving "Lojas" above raised the event. The loop does not clear again, so a single event from
  // any refused title fails that turn and those after it.
  seenParams.clear();
  // Each pair is the title typed and the title the message shows. The message repeats what was
  // typed, without the outer spaces but with its own capitals, and the comparison must fold Ç to ç
  // as well as the plain letters.
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"Consumo por Serviço por Loja", "Consumo por Serviço por Loja"},
      {"  consumo por SERVIÇO por caixa ", "consumo por SERVIÇO por caixa"},
      {"LOJAS", "LOJAS"}};
  // Salvar como answered with the title, and the refusal it meets.
  const auto refusedSaveAs = [](const std::string& answer, const std::string& shown) {
    // The message has to be expected straight after the click that brings it up; the choice is
    // checked once it is answered.
    return "answer input \"" + answer + "\"\nclick sbtSalvarComo\nexpect message \"" +
           "Já há um relatório com o título '" + shown + "'.\"\n" +
           "expect cbbReportNames.ItemIndex \"0\"\n";
  };
  for (const auto& [answer, shown] : answers) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(Play(refusedSaveAs(answer, shown)));
    EXPECT_EQ(ListedTitles().size(), 4u);
    EXPECT_TRUE(seenParams.empty());
  }
}

TEST_F(ReportActions, TheDesignerSavesItsTitleQueryAndBandsAndTheListShowsThem) {
  {
    // The hook lives only in this block, so it is gone before the report is printed below.
    DialogHook hook;
    hook.Await("qrDesigner", [](QWidget* designer) {
      designer->findChild<QLineEdit*>("edtTitle")->setText(QString::fromUtf8("Lojas revistas"));
      ClickTab(designer, "Faixas");
      auto* bands = designer->findChild<QPlainTextEdit*>("edtBands");
      // replace leaves the text alone when it finds nothing, so a shipped band worded otherwise
      // shows up only at the "Soma geral" check at the end.
      bands->setPlainText(bands->toPlainText().replace("'Total geral'", "'Soma geral'"));
      ClickTab(designer, "Consulta");
      auto* sql = designer->findChild<QPlainTextEdit*>("edtSql");
      sql->setPlainText(
          sql->toPlainText().replace("ORDER BY\n  V.CDLOJA,", "ORDER BY\n  V.CDLOJA DESC,"));
      // The try-out comes before the save, so it runs the query as edited, not as filed, and
      // accounts for the second event counted below.
      ClickButton(designer, "btnTryOut");
      // Saved before closing, so the designer has no edit left to ask about and the hook meets no
      // unexpected dialog.
      ClickButton(designer, "btnSave");
      ClickButton(designer, "btnClose");
    });
    ClickControl("sbtReportEdit");
    EXPECT_TRUE(hook.unexpected.empty());
  }
  EXPECT_EQ(ReportList().ItemIndex(), 0);
  // Raised as the designer opened and at the try-out.
  EXPECT_EQ(seenParams.size(), 2u);
  EXPECT_EQ(ListedTitles()[0], "Lojas revistas");
  auto definition = TReportDefinition::Load(Shipped(0));
  EXPECT_EQ(definition->Title().ToUtf8(), "Lojas revistas");
  ASSERT_TRUE(PrintToPdf(0, Temp("edited.pdf")));
  const std::vector<std::string> lines = PdfLines(Temp("edited.pdf"));
  std::vector<std::string> stores;
  for (const std::string& line : lines) {
    // The 0 in the prefix keeps the new title "Lojas revistas" out. Seven characters hold the
    // store code, and DESC in the edited query turns the order to 03, 02, 01.
    if (line.rfind("Loja 0", 0) == 0) stores.push_back(line.substr(0, 7));
  }
  EXPECT_EQ(stores, (std::vector<std::string>{"Loja 03", "Loja 02", "Loja 01"}));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Lojas revistas");
  EXPECT_EQ(BodyOf(lines).back().rfind("Soma geral ", 0), 0u);
}

TEST_F(ReportActions, TheDesignerClosedWithoutSavingLeavesTheFileAsItWas) {
  const std::string before = FileText(Shipped(2));
  DialogHook hook;
  hook.Await("qrDesigner", [](QWidget* designer) {
    designer->findChild<QLineEdit*>("edtTitle")->setText("Outro");
    ClickButton(designer, "btnClose");
  });
  // Closing with an edit asks first; Descartar throws the edit away.
  bool asked = false;
  // Registered before the designer opens, because the question comes up while the first callback
  // is still inside its click on btnClose. The flag proves it was asked; a designer that dropped
  // the edit silently would otherwise pass.
  hook.Await("qrUnsaved", [&asked](QWidget* question) {
    asked = true;
    ClickButton(question, "btnUnsavedDiscard");
  });
  ASSERT_TRUE(Play("select cbbReportNames 2\n"));
  ClickControl("sbtReportEdit");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(hook.unexpected.empty());
  EXPECT_EQ(FileText(Shipped(2)), before);
  EXPECT_EQ(ListedTitles()[2], "Consumo por Serviço por Cliente e Tipo de Consumidor");
}

TEST_F(ReportActions, EachActionOnAReportWhoseFileHasGoneSaysWhichCodeAndDirectory) {
  const std::string message =
      "O arquivo contendo a definição do relatório de código 'Svc471' não "
      "foi encontrado no diretório '" +
      options_.reports + "'.";
  for (const char* button : {"sbtPrint", "sbtPreview", "sbtSalvarComo", "sbtReportEdit"}) {
    SCOPED_TRACE(button);
    // Each turn takes the file away and puts it back at its end; this checks that the turn before
    // did so.
    ASSERT_TRUE(std::filesystem::exists(Shipped(1)));
    ASSERT_TRUE(Play("select cbbReportNames 1\n"));
    const std::string kept = FileText(Shipped(1));
    // Removed only after the report was chosen, so the list still offers it and the action itself
    // has to find the file gone.
    std::filesystem::remove(Shipped(1));
    seenParams.clear();
    // EXPECT rather than ASSERT, so that a failure still reaches the line that restores the file
    // for the next button.
    EXPECT_TRUE(Play(std::string("click ") + button + "\nexpect message \"" + message + "\"\n"));
    EXPECT_TRUE(seenParams.empty());
    // The unnamed stream closes at the end of this statement, so the next turn finds the whole
    // file, and binary mode keeps its line ends.
    std::ofstream(Shipped(1), std::ios::binary) << kept;
  }
}

TEST_F(ReportActions, ScriptsExpectTheValuesTheLastRunTook) {
  // The fraction of a day is the time: 0.4375 of 24 hours is 10.5 hours, shown below as 10:30:00.
  // The null end date is there to be told apart from an empty text.
  Give(With(AllFilters(), {{"P_DTVENDAINI", Variant(TDateTime(Day(2025, 3, 1).Value() + 0.4375))},
                           {"P_DTVENDAFIN", Variant(TDateTime::Null())}}));
  ASSERT_TRUE(Play("answer preview pdf \"" + Temp("p.pdf") + "\"\nclick sbtPreview\n"));
  // A separate script, run after the preview has closed: the values of the last run are still
  // there to be expected. The name in small letters shows that case does not matter.
  EXPECT_TRUE(
      Play("expect param P_CDFILIAL \"0001\"\n"
           "expect param p_tcdloja \"T\"\n"
           "expect param P_CDLOJA \"\"\n"
           "expect param P_DTVENDAINI \"01/03/2025 10:30:00\"\n"
           "expect param P_DTVENDAFIN null\n"));
  struct Case {
    const char* step;
    const char* found;
  };
  // A wrong value, null and text mistaken for each other in both directions, a name the report
  // does not declare, and a step without its value. Each must fail and say what was found, or how
  // the step is written.
  const Case refused[] = {
      {"expect param P_CDFILIAL \"0002\"", "found: P_CDFILIAL \"0001\""},
      {"expect param P_DTVENDAFIN \"\"", "found: P_DTVENDAFIN null"},
      {"expect param P_CDFILIAL null", "found: P_CDFILIAL \"0001\""},
      {"expect param P_CDSERVFILI \"\"", "found: no such parameter"},
      {"expect param P_CDFILIAL", "expected: expect param NAME"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.step);
    const ::testing::AssertionResult result = Play(std::string(c.step) + "\n");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.found), std::string::npos) << result.message();
  }
}
}  // namespace

namespace {
// The preview's export: the file dialog's proposal goes to proposed, and chosen is written.
void AnswerPreviewExport(DialogHook& dialogs, QString& proposed, const QString& chosen) {
  // The callbacks run after this function has returned, so chosen is captured by value: the caller
  // passes a temporary that is gone by then. The references to dialogs and proposed need both to
  // outlive the click on the screen.
  dialogs.Await("qrPreview", [&dialogs, &proposed, chosen](QWidget* preview) {
    // Set up before btnExportPdf is clicked, since that click opens the file dialog.
    dialogs.Await("qrPdfFileDialog", [&proposed, chosen](QWidget* files) {
      auto* name = files->findChild<QLineEdit*>("fileNameEdit");
      // The file dialog keeps folder and name apart; joined, they can be compared with a whole
      // path, as the print dialog gives it.
      proposed = QDir(static_cast<QFileDialog*>(files)->directory()).filePath(name->text());
      name->setText(chosen);
      ClickAccept(files);
    });
    ClickButton(preview, "btnExportPdf");
    ClickButton(preview, "btnClose");
  });
}

// The print dialog's PDF file: its proposal goes to proposed, and chosen is printed.
void AnswerPrintToFile(DialogHook& dialogs, QString& proposed, const QString& chosen) {
  dialogs.Await("qrPrintDialog", [&proposed, chosen](QWidget* dialog) {
    auto* printers = dialog->findChild<QComboBox*>("printers");
    // The PDF file is the last entry of the printer list, and it is chosen before the file name is
    // read or changed.
    printers->setCurrentIndex(printers->count() - 1);
    auto* file = dialog->findChild<QLineEdit*>("filename");
    proposed = file->text();
    file->setText(chosen);
    ClickAccept(dialog);
  });
}
}  // namespace

TEST_F(ReportActions, ExportsProposeTheTitleAndTheDayInTheFolderTheirKindWentToLast) {
  DialogHook dialogs;
  // On 1 March 2025 this would be "Consumo por Serviço por Loja 2025-03-01.pdf".
  const QString name = QString::fromUtf8("Consumo por Serviço por Loja ") +
                       QDate::currentDate().toString("yyyy-MM-dd") + ".pdf";
  const QString previews = QString::fromStdString(Temp("previews"));
  const QString prints = QString::fromStdString(Temp("prints"));
  QDir().mkpath(previews);
  QDir().mkpath(prints);
  // A new user: the documents folder, or the home folder when there is none.
  const QString first = QDir(QDir::homePath()).filePath(name);
  QString proposed;

  AnswerPreviewExport(dialogs, proposed, previews + "/one.pdf");
  ClickControl("sbtPreview");
  EXPECT_EQ(proposed, first);
  // The preview has just written to its own folder, yet the first print still proposes the
  // starting one: the two kinds do not share a memory.
  AnswerPrintToFile(dialogs, proposed, prints + "/two.pdf");
  ClickControl("sbtPrint");
  EXPECT_EQ(proposed, first);

  // The last file written was a print, so a single shared folder would be proposed wrongly here.
  // Only the folder is remembered; the name is again title and day, not "one.pdf".
  AnswerPreviewExport(dialogs, proposed, previews + "/three.pdf");
  ClickControl("sbtPreview");
  EXPECT_EQ(proposed, QDir(previews).filePath(name));
  AnswerPrintToFile(dialogs, proposed, prints + "/four.pdf");
  ClickControl("sbtPrint");
  EXPECT_EQ(proposed, QDir(prints).filePath(name));

  EXPECT_EQ(FileNames(previews.toStdString()), (std::set<std::string>{"one.pdf", "three.pdf"}));
  EXPECT_EQ(FileNames(prints.toStdString()), (std::set<std::string>{"two.pdf", "four.pdf"}));
  EXPECT_TRUE(dialogs.unexpected.empty());
}

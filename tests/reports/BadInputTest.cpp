// Bad input on the real screen: definitions that do not read, queries that fail, PDF files that
// cannot be written, titles that look like paths or definition text, and designer edits that do
// not read back. Each is refused with what went wrong, and nothing is damaged.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

#include "DialogHook.h"
#include "MessageCatcher.h"
#include "ReportFixture.h"
#include "app/Demo.h"
#include "qr/ReportDefinition.h"
#include "rtl/Exceptions.h"

namespace {
namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed by the end of the statement and the next
// reader sees the whole text. An existing file is emptied first; binary mode writes the bytes as
// given.
void WriteText(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The text with the first occurrence of what replaced, and the line it stands on.
std::string ReplacedFirst(const std::string& text, const std::string& what, const std::string& by,
                          int& line) {
  // The text must hold what: the position is used below without a test for npos.
  const std::size_t at = text.find(what);
  line = static_cast<int>(
             std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
         1;
  return text.substr(0, at) + by + text.substr(at + what.size());
}

// Looks for part inside each text, not for an equal text; an empty list gives false.
bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&part](const std::string& t) { return t.find(part) != std::string::npos; });
}

// A text as a script writes it, in double quotes.
std::string Quoted(const std::string& text) {
  // Quotes and backslashes get a backslash before them, so C:\temp becomes "C:\\temp" and the
  // script reads back the same characters.
  std::string quoted = "\"";
  for (char c : text) quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  return quoted + "\"";
}

// Each test begins with the screen open and its filters given. If OpenScreen fails fatally, SetUp
// returns before Give, and the test body is not run.
class BadInput : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
  }
};

TEST_F(BadInput, AChosenDefinitionThatDoesNotReadIsRefusedWithItsFileAndLineByEveryAction) {
  // Read once before anything is spoilt: every case below is made from this whole text, so faults
  // do not pile up from case to case.
  const std::string shipped = FileText(Shipped(0));
  struct Case {
    const char* fault;
    std::string text;
    int line;
    const char* what;
  };
  std::vector<Case> cases;
  // ReplacedFirst writes its line here on every call, so each case copies it before the next call
  // overwrites it.
  int line = 0;
  std::string text = ReplacedFirst(shipped, "TReportField", "TReportFeld", line);
  cases.push_back({"unknown class", text, line, "Unknown class TReportFeld"});
  text = ReplacedFirst(shipped, "FieldName =", "FieldNme =", line);
  cases.push_back({"unknown property", text, line, "Unknown property FieldNme of TReportField"});
  // A collection's fault is the fault of its property, named by the property's line.
  text = ReplacedFirst(shipped, "DataType = ftDateTime", "DataType = ftNada", line);
  // Called for the line alone: the text is replaced by itself and the result dropped. The line
  // becomes that of Params, in place of the DataType line left by the call above.
  ReplacedFirst(shipped, "Params = <", "Params = <", line);
  cases.push_back({"bad query", text, line, "Params: Unknown data type ftNada"});
  const std::size_t cut = shipped.find("object bndColunas");
  cases.push_back({"truncated", shipped.substr(0, cut),
                   static_cast<int>(std::count(
                       shipped.begin(), shipped.begin() + static_cast<std::ptrdiff_t>(cut), '\n')) +
                       1,
                   "'end' of rptSvc471_01_loja is missing"});
  for (const Case& c : cases) {
    // The screen stays open while its file changes, so the messages below come out right only if
    // each action reads the file as it now stands.
    WriteText(Shipped(0), c.text);
    for (const char* button : {"sbtPrint", "sbtPreview", "sbtSalvarComo", "sbtReportEdit"}) {
      SCOPED_TRACE(std::string(c.fault) + " " + button);
      MessageCatcher messages;
      DialogHook dialogs;
      // Only this button gets a handler for the title prompt. The check on dialogs.unexpected then
      // covers whatever the other buttons might open.
      if (std::string(button) == "sbtSalvarComo") {
        dialogs.Await("vclInputQuery", [](QWidget* input) {
          input->findChild<QLineEdit*>()->setText("Copia");
          ClickAccept(input);
        });
      }
      // Emptied before the click, so that the check after it speaks of this click alone.
      seenParams.clear();
      ClickControl(button);
      // The whole list is compared: one message with file, line and reason, and no second one
      // after it.
      EXPECT_EQ(messages.texts, (std::vector<std::string>{Shipped(0) + ", line " +
                                                          std::to_string(c.line) + ": " + c.what}));
      EXPECT_TRUE(dialogs.unexpected.empty());
      EXPECT_TRUE(seenParams.empty());
    }
  }
  EXPECT_EQ(FileNames(options_.reports).size(), 4u);  // the three reports and their logo
}

// Why the definition file does not read, as reading it says.
std::string FaultOf(const std::string& file) {
  // Gives the message of an EReadError, or a fixed text when the file loads, which equals no
  // expected fault. Exceptions of another type pass through to the caller.
  try {
    TReportDefinition::Load(file);
  } catch (const EReadError& e) {
    return e.Message().ToUtf8();
  }
  return "it reads";
}

TEST_F(BadInput, ADefinitionThatDoesNotReadKeepsItsPlaceAndTheOthersStayUsable) {
  // Taken while all three definitions still read; the titles at 0 and 2 are what the list must
  // still show after the second is spoilt.
  const std::vector<std::string> shipped = ListedTitles();
  ASSERT_EQ(shipped.size(), 3u);
  // The second shipped definition spoilt between the two others: its name tells its code. A
  // stray file after them whose ReportCode line still reads as this code, and a spoilt one that
  // the same line gives to another code.
  WriteText(Shipped(1), "garbage\n");
  const std::string stray = options_.reports + "/zz.rep";
  // The code stands here in small letters, unlike the Svc471 of the file names, and the file is
  // still expected in the list.
  WriteText(stray, "object rptZz: TReportDefinition\n  ReportCode = 'svc471'\ngarbage\n");
  WriteText(options_.reports + "/Svc471_04_outra.rep",
            "object rptOutra: TReportDefinition\n  ReportCode = 'Abc123'\ngarbage\n");
  // Spoilt definitions of another screen, one sorted before every definition of this one: they
  // move none of them.
  WriteText(options_.reports + "/Abc123_01.rep", "garbage\n");
  WriteText(options_.reports + "/Abc123_02.rep",
            "object rptAbc: TReportDefinition\n  ReportCode = 'Abc123'\n  Bogus = 1\nend\n");
  // Reopened after the files are written, so that the list is checked against the directory as it
  // now is. The filters are then given again.
  ASSERT_NO_FATAL_FAILURE(ReopenScreen());
  Give(AllFilters());
  // A spoilt file is shown by its name. Svc471_02_caixa.rep has no ReportCode line and belongs
  // here by name; Svc471_04_outra.rep is absent although its name fits, because its ReportCode
  // line says Abc123.
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{shipped[0], "Svc471_02_caixa.rep (ilegível)",
                                                      shipped[2], "zz.rep (ilegível)"}));
  for (const std::string& file : {Shipped(1), stray}) {
    // rfind from position 0 can match only at the start, so this tests that the fault begins with
    // the file's path and a line.
    EXPECT_EQ(FaultOf(file).rfind(file + ", line ", 0), 0u) << FaultOf(file);
  }
  // Choosing a spoilt one says why, and so does every run of it.
  ASSERT_TRUE(Play("select cbbReportNames 1\nexpect message " + Quoted(FaultOf(Shipped(1))) +
                   "\nselect cbbReportNames 3\nexpect message " + Quoted(FaultOf(stray)) +
                   "\nclick sbtPrint\nexpect message " + Quoted(FaultOf(stray)) + "\n"));
  // The third shipped report is still the third, with its own filters, and runs; the first has
  // them disabled.
  ASSERT_TRUE(
      Play("select cbbReportNames 0\nexpect grbServico.Enabled \"false\"\n"
           "expect grbCons.Enabled \"false\"\n"));
  // 2 counts from 0 with the spoilt report still in its place; were that one left out of the list,
  // this report would have moved to 1.
  ASSERT_TRUE(PrintToPdf(2, Temp("third.pdf")));
  // The script above chose report 0 and saw both groups disabled, so their being enabled now comes
  // from the change to report 2.
  EXPECT_TRUE(dynamic_cast<TControl*>(ScreenComponent("grbServico"))->Enabled());
  EXPECT_TRUE(dynamic_cast<TControl*>(ScreenComponent("grbCons"))->Enabled());
  const std::vector<std::string> lines = PdfLines(Temp("third.pdf"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), shipped[2]), lines.end())
      << ::testing::PrintToString(lines);
}

TEST_F(BadInput, ADefinitionLargerThanTheLimitIsRefusedUnreadNamingTheLimit) {
  // A gigabyte that takes no disk: reading it whole would take at least as much memory.
  const std::string large = options_.reports + "/Svc471_04_grande.rep";
  WriteText(large, "");
  // The file grows from empty to 2^30 = 1073741824 bytes, the size that the refusal below has to
  // name.
  fs::resize_file(large, std::uintmax_t{1} << 30);
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  ASSERT_NO_FATAL_FAILURE(ReopenScreen());
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  // ru_maxrss is a peak in kilobytes and does not fall when memory is freed, so a buffer read and
  // released in between would still show. The bound is 64 * 1024 KB = 64 MB, a sixteenth of the
  // file.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
  const std::string refusal = "O arquivo " + large +
                              " não pôde ser lido: tem 1073741824 bytes, mais que o limite de " +
                              std::to_string(kMaxDefinitionBytes) + " bytes.";
  EXPECT_EQ(ListedTitles().at(3), "Svc471_04_grande.rep (ilegível)");
  EXPECT_EQ(FaultOf(large), refusal);
  // Choosing the report and opening it in the designer must both give the same refusal, word for
  // word.
  ASSERT_TRUE(Play("select cbbReportNames 3\nexpect message " + Quoted(refusal) +
                   "\nclick sbtReportEdit\nexpect message " + Quoted(refusal) + "\n"));
}

TEST_F(BadInput, AReportDirectoryThatCannotBeReadIsNamedWithTheReasonByEveryAction) {
  const std::string reports = options_.reports;
  struct Case {
    const char* fault;
    // Run when the case's turn comes, not when the list is built, because each one destroys the
    // directory that the case before it needed whole.
    std::function<void()> make;
    int error;  // the reason, in the words of the system's language
  };
  std::vector<Case> cases = {
      {"a file in its place",
       [&] {
         fs::remove_all(reports);
         // The path now names a plain file, so opening it as a directory fails with ENOTDIR, not
         // ENOENT.
         WriteText(reports, "");
       },
       ENOTDIR},
      {"gone", [&] { fs::remove_all(reports); }, ENOENT},
  };
  // The superuser reads whatever the permissions say.
  if (geteuid() != 0) {
    cases.push_back({"no permission", [&] { fs::permissions(reports, fs::perms::none); }, EACCES});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    c.make();
    MessageCatcher opening;
    ASSERT_NO_FATAL_FAILURE(ReopenScreen());
    // Opening the screen stays silent and leaves the list empty; the reason is told only when a
    // button is clicked.
    EXPECT_TRUE(opening.texts.empty()) << ::testing::PrintToString(opening.texts);
    EXPECT_TRUE(ListedTitles().empty());
    for (const char* button : {"sbtPrint", "sbtPreview", "sbtSalvarComo", "sbtReportEdit"}) {
      SCOPED_TRACE(button);
      MessageCatcher messages;
      DialogHook dialogs;
      ClickControl(button);
      // The expected reason comes from strerror in this same process, so the test holds whatever
      // language the system speaks.
      EXPECT_EQ(messages.texts,
                std::vector<std::string>{"O diretório de relatórios '" + reports +
                                         "' não pôde ser lido: " + std::strerror(c.error)});
      EXPECT_TRUE(dialogs.unexpected.empty());
    }
    // The permissions must come back first, since remove_all has to list a directory to empty it.
    // In the case "gone" there is nothing to change; the error goes to ignored instead of being
    // thrown.
    std::error_code ignored;
    fs::permissions(reports, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(reports);
    // Puts the shipped files back for the next case, and for what runs after the last.
    InstallShippedReports(reports);
  }
}

TEST_F(BadInput, AQueryThatFailsOnTheDatabaseShowsTheEnginesErrorAndSavesNoCopy) {
  const std::string shipped = FileText(Shipped(0));
  struct Case {
    const char* fault;
    const char* from;
    const char* to;
    const char* shown;
  };
  // The first case fails in the engine, which does not know the column. In the second the query
  // itself is sound, but its result has no NMLOJA, which the report asks for, so the message is
  // about a field.
  const Case cases[] = {
      {"unknown column", "  V.CDLOJA, L.NMLOJA, I.CDSERVFILI, S.NMSERVICO,", "  V.NOCOLUMN,",
       "no such column: V.NOCOLUMN"},
      {"a field the result lacks", "L.NMLOJA, I.CDSERVFILI, S.NMSERVICO,'",
       "I.CDSERVFILI, S.NMSERVICO,'", "campo 'NMLOJA' não encontrado."},
  };
  for (const Case& c : cases) {
    // Needed only as ReplacedFirst's output: these definitions read well and fail when run, so no
    // line is expected in the message.
    int line = 0;
    WriteText(Shipped(0), ReplacedFirst(shipped, c.from, c.to, line));
    for (const char* button : {"sbtPrint", "sbtPreview", "sbtSalvarComo"}) {
      SCOPED_TRACE(std::string(c.fault) + " " + button);
      MessageCatcher messages;
      DialogHook dialogs;
      dialogs.Await("vclInputQuery", [](QWidget* input) {
        input->findChild<QLineEdit*>()->setText("Copia");
        ClickAccept(input);
      });
      ClickControl(button);
      // An ASSERT, because texts[0] below must not be reached with an empty list.
      ASSERT_EQ(messages.texts.size(), 1u);
      EXPECT_NE(messages.texts[0].find(c.shown), std::string::npos) << messages.texts[0];
      EXPECT_TRUE(dialogs.unexpected.empty());
    }
  }
  EXPECT_EQ(FileNames(options_.reports).size(), 4u);  // the three reports and their logo
}

TEST_F(BadInput, APdfFileThatCannotBeWrittenIsRefusedAndNothingIsWritten) {
  // The folder does not exist, so the file cannot be created whatever the user's rights, even for
  // the superuser.
  const std::string pdf = "/nonexistent/folder/report.pdf";
  {
    MessageCatcher messages;
    DialogHook dialogs;
    // The file dialog's handler is set inside the preview's handler, before the export button is
    // clicked, because that click is what opens the dialog.
    dialogs.Await("qrPreview", [&dialogs, pdf](QWidget* preview) {
      dialogs.Await("qrPdfFileDialog", [pdf](QWidget* files) {
        files->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(pdf));
        ClickAccept(files);
      });
      ClickButton(preview, "btnExportPdf");
      ClickButton(preview, "btnClose");
    });
    ClickControl("sbtPreview");
    ASSERT_EQ(messages.texts.size(), 1u);
    // Only the opening is fixed; the system's reason follows the colon and is left open.
    EXPECT_EQ(messages.texts[0].rfind("Não foi possível gravar o arquivo PDF " + pdf + ": ", 0), 0u)
        << messages.texts[0];
    EXPECT_TRUE(dialogs.unexpected.empty());
  }
  {
    MessageCatcher messages;
    DialogHook dialogs;
    dialogs.Await("qrPrintDialog", [pdf](QWidget* dialog) {
      auto* printers = dialog->findChild<QComboBox*>("printers");
      // The last entry is the toolkit's print to a file, which is why a file name is filled in
      // next.
      printers->setCurrentIndex(printers->count() - 1);
      dialog->findChild<QLineEdit*>("filename")->setText(QString::fromStdString(pdf));
      ClickAccept(dialog);
      // The dialog said why it keeps the file and stays open.
      static_cast<QDialog*>(dialog)->reject();
    });
    ClickControl("sbtPrint");
    // The toolkit's own message, in the product's language.
    EXPECT_TRUE(Contains(messages.texts, pdf + " não é gravável"))
        << ::testing::PrintToString(messages.texts);
  }
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(BadInput, ASaveAsTitleIsOnlyATitleWhateverItHolds) {
  // Names in the folder before any save, compared again at the end: a title with '/' or '..' must
  // not have made a file there.
  const std::set<std::string> outside = FileNames(dir_.path().toStdString());
  const std::vector<std::string> titles = {"a/b",         "../../etc/passwd", "Relatório \"x\" 'y'",
                                           "C:\\temp\\z", "object x: TForm",  "..",
                                           "/tmp/abs.rep"};
  std::set<std::string> expectedFiles = FileNames(options_.reports);
  for (std::size_t i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i]);
    // Report 0 is chosen anew each round, so every copy is made from the shipped report and not
    // from the copy before. The answer stands before the click because the click opens the prompt.
    ASSERT_TRUE(Play("select cbbReportNames 0\nanswer input " + Quoted(titles[i]) +
                     "\nclick sbtSalvarComo\n"));
    char name[48];
    // The file name comes from the code and a counter, with nothing of the title in it: "a/b" is
    // saved as Svc471.copy-0001.rep and the seventh title as Svc471.copy-0007.rep.
    std::snprintf(name, sizeof name, "Svc471.copy-%04zu.rep", i + 1);
    expectedFiles.insert(name);
    EXPECT_EQ(FileNames(options_.reports), expectedFiles);
    EXPECT_EQ(ListedTitles().back(), titles[i]);
    // Read back from the file, so quotes, backslashes and text that looks like a definition must
    // survive being written as a property.
    EXPECT_EQ(TReportDefinition::Load(options_.reports + "/" + name)->Title().ToUtf8(), titles[i]);
  }
  EXPECT_EQ(FileNames(dir_.path().toStdString()), outside);
  EXPECT_FALSE(fs::exists("/tmp/abs.rep"));
}

// U+1F642 and U+2713: no byte of the code page stands for either.
const char* const kOutside = "\xF0\x9F\x99\x82 \xE2\x9C\x93";
// How messages name the two characters of kOutside, in their order there. The space between them
// is in the code page and is not named.
const char* const kOutsideNamed = "U+1F642, U+2713";

TEST_F(BadInput, ASaveAsTitleThatTheCodePageCannotHoldIsRefusedAtThePrompt) {
  const std::set<std::string> before = FileNames(options_.reports);
  const QString typed = QString::fromUtf8("Relatório ") + QString::fromUtf8(kOutside);
  MessageCatcher messages;
  DialogHook dialogs;
  bool stayedOpen = false;
  QString kept;
  dialogs.Await("vclInputQuery", [&](QWidget* input) {
    input->findChild<QLineEdit*>()->setText(typed);
    ClickAccept(input);
    // Both values are taken inside the handler, after the refused accept and before reject closes
    // the prompt; afterwards they would no longer tell whether it had stayed open with its text.
    stayedOpen = input->isVisible();
    kept = input->findChild<QLineEdit*>()->text();
    static_cast<QDialog*>(input)->reject();
  });
  seenParams.clear();
  ClickControl("sbtSalvarComo");
  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"O texto informado tem caracteres que o código de página "
                                     "Windows-1252 não representa: " +
                                     std::string(kOutsideNamed) + ". Troque-os ou retire-os."});
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(kept, typed);
  EXPECT_TRUE(seenParams.empty());
  EXPECT_EQ(FileNames(options_.reports), before);
  EXPECT_EQ(ListedTitles().size(), 3u);
}

TEST_F(BadInput, TheDesignerRefusesTextsThatTheCodePageCannotHoldNamingTheEditorAndLine) {
  const std::string before = FileText(Shipped(0));
  struct Case {
    const char* editor;
    const char* where;
  };
  // A one-line field is named by its label alone, the query's editor by its label and the line
  // within it.
  const Case cases[] = {{"edtTitle", "Título"}, {"edtSql", "Padrão, line 2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    MessageCatcher messages;
    DialogHook dialogs;
    dialogs.Await("qrDesigner", [&](QWidget* designer) {
      // edtSql is a QPlainTextEdit, so this search gives null for it and the other branch runs.
      if (auto* line = designer->findChild<QLineEdit*>(c.editor)) {
        line->setText(line->text() + " " + QString::fromUtf8(kOutside));
      } else {
        ClickTab(designer, "Consulta");
        auto* text = designer->findChild<QPlainTextEdit*>(c.editor);
        QStringList lines = text->toPlainText().split('\n');
        lines[1] += " -- " + QString::fromUtf8(kOutside);
        text->setPlainText(lines.join('\n'));
      }
      // The order of the clicks is the order of the messages: trying out gives the bare fault,
      // saving gives it behind "A definição não foi salva: ".
      ClickButton(designer, "btnTryOut");
      ClickButton(designer, "btnSave");
      ClickButton(designer, "btnClose");
    });
    // The edit is still unsaved when the designer is closed, which raises this question;
    // discarding lets it close with the file untouched.
    dialogs.Await("qrUnsaved",
                  [](QWidget* question) { ClickButton(question, "btnUnsavedDiscard"); });
    ClickControl("sbtReportEdit");
    const std::string fault =
        std::string(c.where) +
        ": caracteres que o código de página Windows-1252 não representa: " + kOutsideNamed;
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{fault, "A definição não foi salva: " + fault}));
    EXPECT_EQ(FileText(Shipped(0)), before);
  }
}

TEST_F(BadInput, TheDesignerRefusesToSaveWhatDoesNotReadBackNamingTheBandsLine) {
  const std::string before = FileText(Shipped(0));
  struct Case {
    const char* fault;
    const char* from;
    const char* to;
    const char* message;
  };
  // An empty second text marks the case where the editor's text is cut off instead of replaced.
  const Case cases[] = {
      {"unknown class", "object fldServico: TReportField", "object fldServico: TReportFeld",
       "Unknown class TReportFeld"},
      {"unknown property", "GroupField = 'CDLOJA'", "Grupo = 'CDLOJA'",
       "Unknown property Grupo of TReportBand"},
      {"truncated inside a text", "Caption = 'Total ge", "", "the text is not closed"},
      {"a character outside the code page", "Caption = 'Total ge",
       "Caption = '\xF0\x9F\x99\x82 Total ge",
       "caracteres que o código de página Windows-1252 não representa: U+1F642"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    MessageCatcher messages;
    DialogHook dialogs;
    // Filled in by the handler through its reference, so it is meaningful only after ClickControl
    // below has run the designer.
    int expectedLine = 0;
    dialogs.Await("qrDesigner", [&](QWidget* designer) {
      ClickTab(designer, "Faixas");
      auto* bands = designer->findChild<QPlainTextEdit*>("edtBands");
      std::string text = bands->toPlainText().toStdString();
      if (*c.to == '\0') {
        // Keeps the text up to and including the opening quote and "Total ge", so it ends inside
        // an unclosed text, and the expected line is the last one.
        text = text.substr(0, text.find(c.from) + std::string(c.from).size());
        expectedLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
      } else {
        text = ReplacedFirst(text, c.from, c.to, expectedLine);
      }
      bands->setPlainText(QString::fromStdString(text));
      ClickButton(designer, "btnSave");
      ClickButton(designer, "btnClose");
    });
    dialogs.Await("qrUnsaved",
                  [](QWidget* question) { ClickButton(question, "btnUnsavedDiscard"); });
    ClickControl("sbtReportEdit");
    ASSERT_EQ(messages.texts.size(), 1u);
    // The line counts from the top of the Faixas editor, not of the definition file, because it
    // was worked out from the editor's own text.
    const std::string prefix =
        "A definição não foi salva: Faixas, line " + std::to_string(expectedLine) + ": ";
    EXPECT_EQ(messages.texts[0].rfind(prefix, 0), 0u) << messages.texts[0];
    EXPECT_NE(messages.texts[0].find(c.message), std::string::npos) << messages.texts[0];
    EXPECT_EQ(FileText(Shipped(0)), before);
  }
}

TEST_F(BadInput, ATryOutWhoseQueryFailsShowsTheEnginesErrorAndTheDesignerStaysOpen) {
  MessageCatcher messages;
  DialogHook dialogs;
  bool stayedOpen = false;
  dialogs.Await("qrDesigner", [&](QWidget* designer) {
    ClickTab(designer, "Consulta");
    auto* sql = designer->findChild<QPlainTextEdit*>("edtSql");
    // Well-formed SQL on a table that does not exist, so the refusal has to come from the engine.
    sql->setPlainText("SELECT * FROM NOTABLE");
    ClickButton(designer, "btnTryOut");
    // Asked straight after the failed try-out, before btnClose would make the answer false in any
    // case.
    stayedOpen = designer->isVisible();
    ClickButton(designer, "btnClose");
  });
  dialogs.Await("qrUnsaved", [](QWidget* question) { ClickButton(question, "btnUnsavedDiscard"); });
  ClickControl("sbtReportEdit");
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find("no such table: NOTABLE"), std::string::npos)
      << messages.texts[0];
  EXPECT_TRUE(stayedOpen);
}
}  // namespace

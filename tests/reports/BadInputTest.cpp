// Bad input on the real screen: definitions that do not read, queries that fail, PDF files that
// cannot be written, titles that look like paths or definition text, and designer edits that do
// not read back. Each is refused with what went wrong, and nothing is damaged.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "DialogHook.h"
#include "MessageCatcher.h"
#include "ReportFixture.h"
#include "qr/ReportDefinition.h"

namespace {
namespace fs = std::filesystem;

void WriteText(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The text with the first occurrence of what replaced, and the line it stands on.
std::string ReplacedFirst(const std::string& text, const std::string& what, const std::string& by,
                          int& line) {
  const std::size_t at = text.find(what);
  line = static_cast<int>(
             std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
         1;
  return text.substr(0, at) + by + text.substr(at + what.size());
}

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&part](const std::string& t) { return t.find(part) != std::string::npos; });
}

class BadInput : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
  }
};

TEST_F(BadInput, AChosenDefinitionThatDoesNotReadIsRefusedWithItsFileAndLineByEveryAction) {
  const std::string shipped = FileText(Shipped(0));
  struct Case {
    const char* fault;
    std::string text;
    int line;
    const char* what;
  };
  std::vector<Case> cases;
  int line = 0;
  std::string text = ReplacedFirst(shipped, "TReportField", "TReportFeld", line);
  cases.push_back({"unknown class", text, line, "Unknown class TReportFeld"});
  text = ReplacedFirst(shipped, "FieldName =", "FieldNme =", line);
  cases.push_back({"unknown property", text, line, "Unknown property FieldNme of TReportField"});
  // A collection's fault is the fault of its property, named by the property's line.
  text = ReplacedFirst(shipped, "DataType = ftDateTime", "DataType = ftNada", line);
  ReplacedFirst(shipped, "Params = <", "Params = <", line);
  cases.push_back({"bad query", text, line, "Params: Unknown data type ftNada"});
  const std::size_t cut = shipped.find("object bndColunas");
  cases.push_back({"truncated", shipped.substr(0, cut),
                   static_cast<int>(std::count(
                       shipped.begin(), shipped.begin() + static_cast<std::ptrdiff_t>(cut), '\n')) +
                       1,
                   "'end' of rptSvc471_01_loja is missing"});
  for (const Case& c : cases) {
    WriteText(Shipped(0), c.text);
    for (const char* button : {"sbtPrint", "sbtPreview", "sbtSalvarComo", "sbtReportEdit"}) {
      SCOPED_TRACE(std::string(c.fault) + " " + button);
      MessageCatcher messages;
      DialogHook dialogs;
      if (std::string(button) == "sbtSalvarComo") {
        dialogs.Await("vclInputQuery", [](QWidget* input) {
          input->findChild<QLineEdit*>()->setText("Copia");
          ClickAccept(input);
        });
      }
      seenParams.clear();
      ClickControl(button);
      EXPECT_EQ(messages.texts, (std::vector<std::string>{Shipped(0) + ", line " +
                                                          std::to_string(c.line) + ": " + c.what}));
      EXPECT_TRUE(dialogs.unexpected.empty());
      EXPECT_TRUE(seenParams.empty());
    }
  }
  EXPECT_EQ(FileNames(options_.reports).size(), 3u);
}

TEST_F(BadInput, ADefinitionInTheDirectoryThatDoesNotReadKeepsTheScreenFromOpening) {
  Window().Loader().Unload(kPackage);
  Settle();
  int line = 0;
  WriteText(options_.reports + "/Svc471_04_quebrado.rep",
            ReplacedFirst(FileText(Shipped(2)), "rbDetail", "rbDetalhe", line));
  MessageCatcher messages;
  Window().PackageAction(kPackage)->trigger();
  Settle();
  EXPECT_EQ(
      messages.texts,
      (std::vector<std::string>{options_.reports + "/Svc471_04_quebrado.rep, line " +
                                std::to_string(line) + ": BandType: Unknown value rbDetalhe"}));
  EXPECT_EQ(ScreenForm(), nullptr);
}

TEST_F(BadInput, AQueryThatFailsOnTheDatabaseShowsTheEnginesErrorAndSavesNoCopy) {
  const std::string shipped = FileText(Shipped(0));
  struct Case {
    const char* fault;
    const char* from;
    const char* to;
    const char* shown;
  };
  const Case cases[] = {
      {"unknown column", "  V.CDLOJA, L.NMLOJA, I.CDSERVFILI, S.NMSERVICO,", "  V.NOCOLUMN,",
       "no such column: V.NOCOLUMN"},
      {"a field the result lacks", "L.NMLOJA, I.CDSERVFILI, S.NMSERVICO,'",
       "I.CDSERVFILI, S.NMSERVICO,'", "campo 'NMLOJA' não encontrado."},
  };
  for (const Case& c : cases) {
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
      ASSERT_EQ(messages.texts.size(), 1u);
      EXPECT_NE(messages.texts[0].find(c.shown), std::string::npos) << messages.texts[0];
      EXPECT_TRUE(dialogs.unexpected.empty());
    }
  }
  EXPECT_EQ(FileNames(options_.reports).size(), 3u);
}

TEST_F(BadInput, APdfFileThatCannotBeWrittenIsRefusedAndNothingIsWritten) {
  const std::string pdf = "/nonexistent/folder/report.pdf";
  {
    MessageCatcher messages;
    DialogHook dialogs;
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
    EXPECT_EQ(messages.texts[0].rfind("Não foi possível gravar o arquivo PDF " + pdf + ": ", 0), 0u)
        << messages.texts[0];
    EXPECT_TRUE(dialogs.unexpected.empty());
  }
  {
    MessageCatcher messages;
    DialogHook dialogs;
    dialogs.Await("qrPrintDialog", [pdf](QWidget* dialog) {
      auto* printers = dialog->findChild<QComboBox*>("printers");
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
  const std::set<std::string> outside = FileNames(dir_.path().toStdString());
  const std::vector<std::string> titles = {"a/b",         "../../etc/passwd", "Relatório \"x\" 'y'",
                                           "C:\\temp\\z", "object x: TForm",  "..",
                                           "/tmp/abs.rep"};
  std::set<std::string> expectedFiles = FileNames(options_.reports);
  for (std::size_t i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i]);
    std::string escaped;
    for (char c : titles[i])
      escaped += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    ASSERT_TRUE(
        Play("select cbbReportNames 0\nanswer input \"" + escaped + "\"\nclick sbtSalvarComo\n"));
    char name[48];
    std::snprintf(name, sizeof name, "Svc471.copy-%04zu.rep", i + 1);
    expectedFiles.insert(name);
    EXPECT_EQ(FileNames(options_.reports), expectedFiles);
    EXPECT_EQ(ListedTitles().back(), titles[i]);
    EXPECT_EQ(TReportDefinition::Load(options_.reports + "/" + name)->Title().ToUtf8(), titles[i]);
  }
  EXPECT_EQ(FileNames(dir_.path().toStdString()), outside);
  EXPECT_FALSE(fs::exists("/tmp/abs.rep"));
}

TEST_F(BadInput, TheDesignerRefusesToSaveWhatDoesNotReadBackNamingTheBandsLine) {
  const std::string before = FileText(Shipped(0));
  struct Case {
    const char* fault;
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"unknown class", "object fldServico: TReportField", "object fldServico: TReportFeld",
       "Unknown class TReportFeld"},
      {"unknown property", "GroupField = 'CDLOJA'", "Grupo = 'CDLOJA'",
       "Unknown property Grupo of TReportBand"},
      {"truncated inside a text", "Caption = 'Total ge", "", "the text is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    MessageCatcher messages;
    DialogHook dialogs;
    int expectedLine = 0;
    dialogs.Await("qrDesigner", [&](QWidget* designer) {
      auto* bands = designer->findChild<QPlainTextEdit*>("edtBands");
      std::string text = bands->toPlainText().toStdString();
      if (*c.to == '\0') {
        text = text.substr(0, text.find(c.from) + std::string(c.from).size());
        expectedLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
      } else {
        text = ReplacedFirst(text, c.from, c.to, expectedLine);
      }
      bands->setPlainText(QString::fromStdString(text));
      ClickButton(designer, "btnSave");
      ClickButton(designer, "btnClose");
    });
    ClickControl("sbtReportEdit");
    ASSERT_EQ(messages.texts.size(), 1u);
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
    auto* sql = designer->findChild<QPlainTextEdit*>("edtSql");
    sql->setPlainText("SELECT * FROM NOTABLE");
    ClickButton(designer, "btnTryOut");
    stayedOpen = designer->isVisible();
    ClickButton(designer, "btnClose");
  });
  ClickControl("sbtReportEdit");
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find("no such table: NOTABLE"), std::string::npos)
      << messages.texts[0];
  EXPECT_TRUE(stayedOpen);
}
}  // namespace

// A long run shows its progress and can be cancelled, in one busy window from the report's query to
// its last page; a cancelled PDF, spreadsheet or CSV leaves nothing half written and whatever was
// at its path as it was.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "DialogHook.h"
#include "MessageCatcher.h"
#include "ReportFixture.h"
#include "qr/CsvOutput.h"
#include "qr/PdfOutput.h"
#include "qr/ReportProgress.h"
#include "qr/XlsxOutput.h"
#include "rtl/Exceptions.h"

namespace {
namespace fs = std::filesystem;

const char* const kLayingOut = "Preparando o relatório";
const char* const kWriting = "Gerando o PDF";

std::string ProgressWindow(const char* step) {
  return std::string("busyWindow: ") + step;
}

void Cancel(QWidget* progress) {
  progress->findChild<QPushButton*>("btnCancelar")->click();
}

int PageCount(const std::vector<std::string>& lines) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Emitido em ", 0) == 0;
  }));
}

class Progress : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
    // The third report with a page for each of its lines.
    std::string text = FileText(Shipped(2));
    const std::string detail = "BandType = rbDetail\n    Height = 13";
    ASSERT_NE(text.find(detail), std::string::npos);
    text.replace(text.find(detail), detail.size(), "BandType = rbDetail\n    Height = 700");
    std::ofstream(Shipped(2), std::ios::binary) << text;
    ASSERT_TRUE(Play("select cbbReportNames 2\n"));
  }

  // Exports the preview to the file, clicking the progress window of that title's cancel button.
  void ExportCancellingAt(DialogHook& dialogs, const std::string& pdf, const char* cancelAt,
                          bool& previewShown) {
    dialogs.AwaitWindow("busyWindow", cancelAt, Cancel);
    dialogs.Await("qrPreview", [&dialogs, pdf, &previewShown](QWidget* preview) {
      previewShown = true;
      dialogs.Await("qrPdfFileDialog", [pdf](QWidget* files) {
        files->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(pdf));
        ClickAccept(files);
      });
      ClickButton(preview, "btnExportPdf");
      ClickButton(preview, "btnClose");
    });
    ClickControl("sbtPreview");
  }
};

TEST_F(Progress, ALongRunShowsItsProgressAndWritesEveryPage) {
  DialogHook dialogs;
  bool previewShown = false;
  ExportCancellingAt(dialogs, Temp("long.pdf"), "no such step", previewShown);
  EXPECT_TRUE(previewShown);
  // The layout's progress is the preview's own pages, shown as they come.
  EXPECT_EQ(dialogs.windows, (std::vector<std::string>{ProgressWindow(kWriting)}));
  EXPECT_GT(PageCount(PdfLines(Temp("long.pdf"))), TReportProgress::kManyPages);
}

TEST_F(Progress, AShortRunShowsNoProgress) {
  DialogHook dialogs;
  dialogs.Await("qrPreview", [](QWidget* preview) { ClickButton(preview, "btnClose"); });
  ASSERT_TRUE(Play("select cbbReportNames 0\n"));
  ClickControl("sbtPreview");
  EXPECT_TRUE(dialogs.windows.empty());
  EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(Progress, ClosingThePreviewDuringTheLayoutAndCancellingTheWritingWriteNoFile) {
  const std::set<std::string> before = FileNames(dir_.path().toStdString());
  {
    // Closed as soon as it shows its first pages, the run still going on: nothing more follows.
    DialogHook dialogs;
    MessageCatcher messages;
    bool closedEarly = false;
    dialogs.AwaitShown("qrPreview", [&closedEarly](QWidget* preview) {
      closedEarly = preview->findChild<QLabel*>("lblPage")->text().endsWith("...");
      ClickButton(preview, "btnClose");
    });
    int laidOut = 0;
    TReportProgress::Observe([&laidOut](const AnsiString&, int done, int) { laidOut = done; });
    ClickControl("sbtPreview");
    TReportProgress::Observe({});
    EXPECT_TRUE(closedEarly);
    // The run stopped at the page after the one it was on: far from the report's last.
    EXPECT_LE(laidOut, 3);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(dialogs.unexpected.empty());
  }
  {
    DialogHook dialogs;
    MessageCatcher messages;
    bool previewShown = false;
    ExportCancellingAt(dialogs, Temp("cancelled.pdf"), kWriting, previewShown);
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(dialogs.unexpected.empty());
  }
  EXPECT_EQ(FileNames(dir_.path().toStdString()), before);
}

// The third report's query made slow on purpose: a condition that holds, over a recursive count
// of that many rows that the engine runs once (ten million take over a second even on an idle
// machine, so the query alone outlasts the busy window's delay).
void SlowQueryOf(const std::string& file, const char* rows) {
  std::string text = FileText(file);
  const std::string where = "'WHERE'\n      '  (V.CDFILIAL = :P_CDFILIAL)";
  ASSERT_NE(text.find(where), std::string::npos);
  text.replace(text.find(where), where.size(),
               "'WHERE'\n      '  ((SELECT COUNT(*) FROM (WITH RECURSIVE r(n) AS (SELECT 1 UNION "
               "ALL SELECT n + 1 FROM r WHERE n < " +
                   std::string(rows) + ") SELECT n FROM r)) > 0) AND (V.CDFILIAL = :P_CDFILIAL)");
  std::ofstream(file, std::ios::binary) << text;
}

// What the busy windows say as they show, and as their page progress shows in them.
class BusyWindowWatch : public QObject {
 public:
  BusyWindowWatch() { qApp->installEventFilter(this); }
  ~BusyWindowWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (window->objectName() != "busyWindow") return false;
    const std::string caption = window->findChild<QLabel*>("lblOperacao")->text().toStdString();
    if (watched == window) said.push_back(caption);
    if (watched->objectName() == "lblProgresso") said.push_back(caption + " / pages");
    return false;
  }
  std::vector<std::string> said;
};

TEST_F(Progress, ALongQueryAndItsLayoutShowOneBusyWindowFromTheQueryToTheLastPage) {
  SlowQueryOf(Shipped(2), "10000000");
  DialogHook dialogs;
  BusyWindowWatch watch;
  bool previewShown = false;
  dialogs.Await("qrPreview", [&previewShown](QWidget* preview) {
    previewShown = true;
    ClickButton(preview, "btnClose");
  });
  ClickControl("sbtPreview");
  EXPECT_TRUE(previewShown);
  EXPECT_EQ(dialogs.windows, std::vector<std::string>{ProgressWindow(kLayingOut)});
  EXPECT_EQ(watch.said, (std::vector<std::string>{"Executando o relatório...",
                                                  "Preparando o relatório / pages"}));
}

// Whether a busy window shows.
bool BusyWindowShows() {
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "busyWindow" && widget->isVisible()) return true;
  }
  return false;
}

TEST_F(Progress, ThePreviewShowsItsFirstPageWhileTheRunGoesOnAndTheWholeCountAtItsEnd) {
  // The busy window says the query runs until the first page shows in the preview.
  SlowQueryOf(Shipped(2), "10000000");
  DialogHook dialogs;
  BusyWindowWatch watch;
  struct TSeen {
    std::string label;
    bool exports = true;
    bool busyWindow = true;
  } early, whole;
  const auto see = [](QWidget* preview, TSeen& seen) {
    seen.label = preview->findChild<QLabel*>("lblPage")->text().toStdString();
    seen.exports = preview->findChild<QPushButton*>("btnExportPdf")->isEnabled() &&
                   preview->findChild<QPushButton*>("btnPrint")->isEnabled();
    seen.busyWindow = BusyWindowShows();
  };
  // The whole report looked at once the count no longer reads as known so far, from the event
  // loop, which the run serves while it goes on.
  std::function<void(QWidget*)> awaitWhole = [&](QWidget* preview) {
    if (preview->findChild<QLabel*>("lblPage")->text().endsWith("...")) {
      QTimer::singleShot(10, preview, [&awaitWhole, preview] { awaitWhole(preview); });
      return;
    }
    see(preview, whole);
    ClickButton(preview, "btnClose");
  };
  dialogs.AwaitShown("qrPreview", [&](QWidget* preview) {
    see(preview, early);
    awaitWhole(preview);
  });
  ClickControl("sbtPreview");
  EXPECT_TRUE(dialogs.unexpected.empty());
  EXPECT_EQ(early.label, "Página 1 de 1...");
  EXPECT_FALSE(early.exports) << "printing and export wait for the whole report";
  EXPECT_FALSE(early.busyWindow) << "the busy window covers the preview";
  ASSERT_EQ(whole.label.rfind("Página 1 de ", 0), 0u) << whole.label;
  EXPECT_GT(std::stoi(whole.label.substr(std::string("Página 1 de ").size())),
            TReportProgress::kManyPages);
  EXPECT_TRUE(whole.exports);
  EXPECT_EQ(watch.said.front(), "Executando o relatório...");
}

TEST_F(Progress, AScriptedPreviewExportWritesTheWholeReport) {
  // The same report printed, whole, and from the preview, which opens while its run goes on.
  ASSERT_TRUE(PrintToPdf(2, Temp("printed.pdf")));
  const int printed = PageCount(PdfLines(Temp("printed.pdf")));
  ASSERT_GT(printed, TReportProgress::kManyPages);
  ASSERT_TRUE(Play("answer preview pdf \"" + Temp("preview.pdf") + "\"\nclick sbtPreview\n"));
  EXPECT_EQ(PageCount(PdfLines(Temp("preview.pdf"))), printed);
  ASSERT_TRUE(
      Play("answer preview screenshot \"" + Temp("preview.png") + "\"\nclick sbtPreview\n"));
  EXPECT_TRUE(fs::exists(Temp("preview.png")));
}

TEST_F(Progress, CancelarWhileTheReportQueryRunsEndsTheActionAsIfNeverStarted) {
  SlowQueryOf(Shipped(2), "100000000");
  DialogHook dialogs;
  MessageCatcher messages;
  std::string caption;
  dialogs.AwaitWindow("busyWindow", kLayingOut, [&caption](QWidget* window) {
    caption = window->findChild<QLabel*>("lblOperacao")->text().toStdString();
    QTimer::singleShot(0, window, [window] { Cancel(window); });
  });
  bool previewShown = false;
  dialogs.Await("qrPreview", [&previewShown](QWidget* preview) {
    previewShown = true;
    ClickButton(preview, "btnClose");
  });
  QElapsedTimer clock;
  clock.start();
  ClickControl("sbtPreview");
  EXPECT_EQ(caption, "Executando o relatório...");
  EXPECT_FALSE(previewShown);
  EXPECT_TRUE(messages.texts.empty());
  // The engine stopped the query at once: far from the query's own minute.
  EXPECT_LT(clock.elapsed(), kBusyWindowDelayMs + 1000);
}

// Pages enough for the progress to show, each with a line of text that is also a row of its table.
TReportPages ManyPages() {
  TReportPages pages;
  pages.width = 595;
  pages.height = 842;
  pages.table.columns.push_back({"Linha", 200, TTextAlignment::taLeftJustify});
  TPageText box;
  box.width = 200;
  box.height = 12;
  box.fontName = "Arial";
  const int style = pages.TextStyle(box);
  for (int i = 1; i <= 2 * TReportProgress::kManyPages; ++i) {
    const TReportValue text = TReportValue::Text("Emitido em " + IntToStr(i));
    pages.StartPage();
    pages.StartLine(0);
    pages.AddText(style, text);
    pages.table.rows.push_back({TTableRowKind::trDetail, i, {text}, -1, {}});
  }
  return pages;
}

TEST_F(Progress, ACancelledPdfLeavesTheFileThatWasThereAndAFinishedOneReplacesIt) {
  const TReportPages pages = ManyPages();
  const std::string pdf = Temp("kept.pdf");
  std::ofstream(pdf, std::ios::binary) << "what was there";
  const std::set<std::string> before = FileNames(dir_.path().toStdString());
  {
    DialogHook dialogs;
    dialogs.AwaitWindow("busyWindow", kWriting, Cancel);
    EXPECT_THROW(WritePdf(pages, pdf), EAbort);
  }
  EXPECT_EQ(FileText(pdf), "what was there");
  EXPECT_EQ(FileNames(dir_.path().toStdString()), before);
  WritePdf(pages, pdf);
  EXPECT_EQ(PageCount(PdfLines(pdf)), pages.Count());
}
TEST_F(Progress, ACancelledSpreadsheetLeavesTheFileThatWasThereAndAFinishedOneReplacesIt) {
  using TWriter = void (*)(const TReportPages&, const std::string&);
  struct Case {
    const char* kind;
    const char* step;
    TWriter write;
  };
  const Case cases[] = {{"xlsx", "Gerando a planilha", &WriteXlsx},
                        {"csv", "Gerando o CSV", &WriteCsv}};
  const TReportPages pages = ManyPages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string file = Temp(std::string("kept.") + c.kind);
    std::ofstream(file, std::ios::binary) << "what was there";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::set<std::string> before = FileNames(dir_.path().toStdString());
    {
      DialogHook dialogs;
      dialogs.AwaitWindow("busyWindow", c.step, Cancel);
      EXPECT_THROW(c.write(pages, file), EAbort);
      EXPECT_EQ(dialogs.windows, std::vector<std::string>{ProgressWindow(c.step)});
    }
    EXPECT_EQ(FileText(file), "what was there");
    EXPECT_EQ(FileNames(dir_.path().toStdString()), before);
    c.write(pages, file);
    EXPECT_EQ(FileNames(dir_.path().toStdString()), before);
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const QJsonArray rows = ReadExport(c.kind, file)["rows"].toArray();
    ASSERT_FALSE(rows.isEmpty());
    // Every page's row, after the title and the column headers.
    const QJsonArray last = rows.last().toArray();
    ASSERT_FALSE(last.isEmpty());
    const QJsonValue cell = last[0];
    EXPECT_EQ((cell.isObject() ? cell.toObject()["value"] : cell).toString().toStdString(),
              "Emitido em " + std::to_string(pages.Count()));
  }
}
}  // namespace

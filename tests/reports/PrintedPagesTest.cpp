// The pages a print takes and the format an export writes: the print dialog's page box read as
// pages and ranges, exactly those pages printed to every format (a spreadsheet holds the rows
// that printed on them); a file's name ending in a format's ending writes that format; the print
// dialog's labels name the format chosen.
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPrintDialog>
#include <fstream>
#include <regex>

#include "DialogHook.h"
#include "MessageCatcher.h"
#include "ReportFixture.h"
#include "qr/PageSelection.h"
#include "rtl/Exceptions.h"

namespace {
TEST(PageSelection, ReadsPagesAndRangesInAnyOrderAndRefusesAnythingElse) {
  const std::pair<const char*, std::vector<int>> taken[] = {
      {"1,3-5", {1, 3, 4, 5}}, {" 2 , 1 ", {1, 2}}, {"3-5,4-6", {3, 4, 5, 6}}, {"7", {7}},
      {"6-7,1", {1, 6, 7}},    {"2-2", {2}}};
  for (const auto& [text, pages] : taken) {
    EXPECT_EQ(TPageSelection::Parse(text, 7).Pages(), pages) << text;
  }
  for (const char* text : {"", " ", "0", "8", "5-3", "1-", "-1", "a", "1,,2", "1;2", "2-9", "1-2-3",
                           "1,", "99999999999"}) {
    EXPECT_THROW(TPageSelection::Parse(text, 7), Exception) << text;
  }
  EXPECT_EQ(TPageSelection::All(3).Pages(), (std::vector<int>{1, 2, 3}));
}

class PrintedPages : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
  }
  // The third report printed to the file in that format ("pdf", "xlsx", "csv"), of those pages.
  void Print(const std::string& kind, const std::string& file, const std::string& pages) {
    ASSERT_TRUE(Play("select cbbReportNames 2\nanswer print " + kind + " \"" + file + "\"" +
                     (pages.empty() ? "" : " pages \"" + pages + "\"") + "\nclick sbtPrint\n"));
  }
  // The rows of a spreadsheet export below its column headers.
  std::vector<QJsonValue> TableRows(const std::string& kind, const std::string& file) {
    const QJsonArray rows = ReadExport(kind, file)["rows"].toArray();
    std::vector<QJsonValue> table;
    bool below = false;
    for (const auto& row : rows) {
      const QJsonArray cells = row.toArray();
      const QJsonValue first = cells.isEmpty() ? QJsonValue() : cells[0];
      const std::string text = first.isObject() ? first.toObject()["value"].toString().toStdString()
                                                : first.toString().toStdString();
      if (below) table.push_back(row);
      if (text == "Serviço" || text == "Cliente") below = true;
    }
    return table;
  }
};

// The page numbers that a PDF's footers print ("Página 3 de 3").
std::vector<int> FooterPages(const std::vector<std::string>& lines) {
  std::vector<int> pages;
  const std::regex footer(".*Página ([0-9]+) de [0-9]+$");
  std::smatch found;
  for (const std::string& line : lines) {
    if (std::regex_match(line, found, footer)) pages.push_back(std::stoi(found[1]));
  }
  return pages;
}

TEST_F(PrintedPages, EachFormatTakesExactlyThePagesTyped) {
  ASSERT_NO_FATAL_FAILURE(Print("pdf", Temp("all.pdf"), ""));
  ASSERT_EQ(FooterPages(PdfLines(Temp("all.pdf"))), (std::vector<int>{1, 2, 3}));
  ASSERT_NO_FATAL_FAILURE(Print("pdf", Temp("some.pdf"), "1,3"));
  EXPECT_EQ(FooterPages(PdfLines(Temp("some.pdf"))), (std::vector<int>{1, 3}));
  ASSERT_NO_FATAL_FAILURE(Print("pdf", Temp("range.pdf"), "2-3"));
  EXPECT_EQ(FooterPages(PdfLines(Temp("range.pdf"))), (std::vector<int>{2, 3}));

  // A spreadsheet of pages 1 and 3 holds the rows of page 1 and then those of page 3: the
  // whole report's rows but those of page 2.
  for (const std::string kind : {"xlsx", "csv"}) {
    SCOPED_TRACE(kind);
    std::vector<std::vector<QJsonValue>> single;
    for (const char* page : {"1", "2", "3"}) {
      const std::string file = Temp(std::string("page") + page + "." + kind);
      ASSERT_NO_FATAL_FAILURE(Print(kind, file, page));
      single.push_back(TableRows(kind, file));
      EXPECT_FALSE(single.back().empty()) << "page " << page;
    }
    ASSERT_NO_FATAL_FAILURE(Print(kind, Temp("all." + kind), ""));
    ASSERT_NO_FATAL_FAILURE(Print(kind, Temp("some." + kind), "1,3"));
    std::vector<QJsonValue> whole = single[0];
    whole.insert(whole.end(), single[1].begin(), single[1].end());
    whole.insert(whole.end(), single[2].begin(), single[2].end());
    EXPECT_EQ(TableRows(kind, Temp("all." + kind)), whole);
    std::vector<QJsonValue> some = single[0];
    some.insert(some.end(), single[2].begin(), single[2].end());
    EXPECT_EQ(TableRows(kind, Temp("some." + kind)), some);
  }
}

TEST_F(PrintedPages, PagesThatTheReportHasNotAreRefusedWithTheReason) {
  MessageCatcher messages;
  EXPECT_TRUE(Play("select cbbReportNames 2\nanswer print pdf \"" + Temp("none.pdf") +
                   "\" pages \"2-5\"\nclick sbtPrint\nexpect message \"As páginas \\\"2-5\\\" não "
                   "podem ser impressas: informe páginas de 1 a 3 separadas por vírgulas, e um "
                   "intervalo como primeira-última (por exemplo 1,3-5).\"\n"));
  EXPECT_FALSE(std::ifstream(Temp("none.pdf")).good());
}

// The preview's exports and the print dialog's file take the format that the file's name ends
// in, whatever format was chosen.
TEST_F(PrintedPages, AFileNamedWithAFormatsEndingIsWrittenInThatFormat) {
  struct Case {
    const char* answer;
    const char* file;
    std::string beginning;
  };
  const Case cases[] = {{"preview pdf", "named.xlsx", "PK\x03\x04"},
                        {"preview xlsx", "named.csv", "\xEF\xBB\xBF"},
                        {"preview csv", "named.pdf", "%PDF-"},
                        {"print pdf", "printed.xlsx", "PK\x03\x04"},
                        {"print xlsx", "printed.CSV", "\xEF\xBB\xBF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string file = Temp(c.file);
    const std::string button =
        std::string(c.answer).rfind("print", 0) == 0 ? "sbtPrint" : "sbtPreview";
    std::string play = "select cbbReportNames 2\nanswer ";
    play += c.answer;
    play += " \"";
    play += file;
    play += "\"\nclick ";
    play += button;
    play += "\n";
    ASSERT_TRUE(Play(play));
    EXPECT_EQ(FileText(file).substr(0, c.beginning.size()), c.beginning);
  }

  // A name of no known ending gets the format's; a file of the name so made, which nobody was
  // asked to replace, is refused and left as it was.
  for (const char* answer : {"preview pdf", "print pdf"}) {
    SCOPED_TRACE(answer);
    const std::string button = std::string(answer) == "print pdf" ? "sbtPrint" : "sbtPreview";
    const std::string play = "select cbbReportNames 2\nanswer " + std::string(answer) + " \"" +
                             Temp("relatorio.v2") + "\"\nclick " + button + "\n";
    std::remove(Temp("relatorio.v2.pdf").c_str());
    ASSERT_TRUE(Play(play));
    EXPECT_EQ(FileText(Temp("relatorio.v2.pdf")).substr(0, 5), "%PDF-");
    std::ofstream(Temp("relatorio.v2.pdf"), std::ios::binary) << "kept";
    EXPECT_TRUE(Play(play + "expect message \"O arquivo '" + Temp("relatorio.v2.pdf") +
                     "' já existe. Escolha outro nome.\"\n"));
    EXPECT_EQ(FileText(Temp("relatorio.v2.pdf")), "kept");
  }
}

TEST_F(PrintedPages, ThePrintDialogsLabelsNameTheFormatChosen) {
  std::vector<std::pair<std::string, std::string>> shown;
  DialogHook dialogs;
  dialogs.Await("qrPrintDialog", [&shown](QWidget* dialog) {
    auto* printers = dialog->findChild<QComboBox*>("printers");
    auto* formats = dialog->findChild<QComboBox*>("cbbFormato");
    auto* type = dialog->findChild<QLabel*>("type");
    ASSERT_TRUE(printers && formats && type);
    printers->setCurrentIndex(printers->count() - 1);
    for (int format = 0; format < formats->count(); ++format) {
      formats->setCurrentIndex(format);
      shown.emplace_back(printers->itemText(printers->count() - 1).toStdString(),
                         type->text().toStdString());
    }
    static_cast<QDialog*>(dialog)->reject();
  });
  ASSERT_NO_FATAL_FAILURE(ClickControl("sbtPrint"));
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"Imprimir para arquivo (PDF)", "Gravar arquivo PDF"},
                       {"Imprimir para arquivo (XLSX)", "Gravar arquivo XLSX"},
                       {"Imprimir para arquivo (CSV)", "Gravar arquivo CSV"}}));
  EXPECT_TRUE(dialogs.unexpected.empty());
}
}  // namespace

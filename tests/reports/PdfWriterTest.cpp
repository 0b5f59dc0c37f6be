// The PDF writer against the programs that read PDF files: its text reads back as drawn (accents,
// numbers, elided texts), its fonts are embedded, the file is well formed, the chosen pages only
// are written in the page's size, its pages look as the toolkit's own PDF writer draws the same
// pages with the painter, and a file that cannot be written whole leaves the file that was there.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "qr/PageRenderer.h"
#include "qr/PageSelection.h"
#include "qr/PdfOutput.h"
#include "qr/ReportPages.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

namespace {
std::string RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // waitForFinished is false after a minute without an end, and also when the program could not
  // start. The failure is recorded here and the caller gets an empty text, not an exception.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput().toStdString();
}

TPageText Box(double left, double width, TTextAlignment alignment, bool bold = false,
              const char* font = "Arial") {
  TPageText box;
  box.left = left;
  box.top = 0;
  box.width = width;
  box.height = 14;
  box.fontName = font;
  box.fontSize = 9;
  box.bold = bold;
  box.alignment = alignment;
  return box;
}

// Pages of that size, each a line of texts at the top, a rule under it and the page's number.
TReportPages Pages(int count, double width = 595, double height = 842) {
  TReportPages pages;
  pages.title = AnsiString::FromUtf8("Relatório de ação");
  pages.width = width;
  pages.height = height;
  // A style is registered once for the document and then used by its index on each page.
  const int left = pages.TextStyle(Box(28, 300, TTextAlignment::taLeftJustify, true));
  const int right = pages.TextStyle(Box(340, 200, TTextAlignment::taRightJustify));
  for (int page = 1; page <= count; ++page) {
    pages.StartPage();
    pages.StartLine(40);
    pages.AddText(left, TReportValue::Text(AnsiString::FromUtf8("Página " + std::to_string(page))));
    pages.AddText(right, TReportValue::Number(-1234567.891 * page, 2));
    pages.AddRule(28, 540, 16);
  }
  pages.Finish();
  return pages;
}

class PdfWriter : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  std::string File(const std::string& name) const {
    return folder.path().toStdString() + "/" + name;
  }
  std::string Text(const std::string& pdf) {
    // With -layout the texts of one printed line stay on one output line, and the final dash sends
    // the result to stdout, which RunProgram returns.
    return RunProgram("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  }
};

// Draws five texts in five styles, writes them once and questions the file with four outside
// programs: pdftotext, pdfinfo, pdffonts and qpdf. The expected spacing and font names depend on
// those programs' output and on the fonts installed where the test runs.
TEST_F(PdfWriter, ItsTextReadsBackAsDrawnWithAccentsNumbersAndElidedTextsInEmbeddedFonts) {
  TReportPages pages;
  pages.title = AnsiString::FromUtf8("Relatório de ação");
  pages.width = 595;
  pages.height = 842;
  const int wide = pages.TextStyle(Box(28, 400, TTextAlignment::taLeftJustify));
  const int centred = pages.TextStyle(Box(28, 400, TTextAlignment::taCenter, true));
  const int number = pages.TextStyle(Box(300, 240, TTextAlignment::taRightJustify));
  // 90 points are too few for the text it gets at size 9, which forces the ellipsis checked below.
  const int narrow = pages.TextStyle(Box(28, 90, TTextAlignment::taLeftJustify));
  // A font of CFF outlines.
  const int other =
      pages.TextStyle(Box(28, 400, TTextAlignment::taLeftJustify, false, "Helvetica"));
  pages.StartPage();
  pages.StartLine(40);
  pages.AddText(wide, TReportValue::Text(AnsiString::FromUtf8("Ação e Serviço Público, série ü")));
  pages.StartLine(60);
  pages.AddText(centred, TReportValue::Text(AnsiString::FromUtf8("Eficiência fiscal à vista")));
  pages.StartLine(80);
  pages.AddText(number, TReportValue::Number(-1234567.891, 2));
  pages.StartLine(100);
  pages.AddText(narrow,
                TReportValue::Text(AnsiString::FromUtf8("Consumo de água e energia elétrica")));
  pages.StartLine(120);
  pages.AddText(other, TReportValue::Text(AnsiString::FromUtf8("Manutenção elétrica 12,50")));
  pages.Finish();
  const std::string pdf = File("texts.pdf");
  WritePdf(pages, pdf);

  const std::string text = Text(pdf);
  for (const char* shown :
       {"Ação e Serviço Público, série ü", "Eficiência fiscal à vista", "-1.234.567,89"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  // The narrow box shows the text's start and an ellipsis, not its end.
  const std::size_t elided = text.find("Consumo de");
  ASSERT_NE(elided, std::string::npos) << text;
  // Cut at the line's end, because the next text drawn, "Manutenção elétrica 12,50", holds the
  // very word that must be absent here.
  const std::string line = text.substr(elided, text.find('\n', elided) - elided);
  EXPECT_NE(line.find("…"), std::string::npos) << line;
  EXPECT_EQ(line.find("elétrica"), std::string::npos) << line;

  const std::string info = RunProgram("pdfinfo", {QString::fromStdString(pdf)});
  EXPECT_NE(info.find("Relatório de ação"), std::string::npos) << info;
  EXPECT_NE(info.find("Creator:         backoffice"), std::string::npos) << info;
  const std::string fonts = RunProgram("pdffonts", {QString::fromStdString(pdf)});
  // Arial and Helvetica are requests: font matching is expected to replace them by Liberation Sans
  // and Nimbus Sans, so those are the names looked for in the file.
  EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("NimbusSans"), std::string::npos) << fonts;
  int listed = 0;
  // Starts at the end of the dashed line under the table's heading; each turn then takes the text
  // between two line ends as one font.
  std::size_t at = fonts.find('\n', fonts.find("-----"));
  for (std::size_t next; (next = fonts.find('\n', at + 1)) != std::string::npos; at = next) {
    const std::string font = fonts.substr(at + 1, next - at - 1);
    ++listed;
    // The yes after the encoding is pdffonts' column for embedded fonts. The check runs for each
    // font, so the one of CFF outlines has to be listed as TrueType too.
    EXPECT_NE(font.find("CID TrueType      Identity-H       yes"), std::string::npos) << font;
  }
  // Liberation Sans regular and bold, and Nimbus Sans: the regular one serves three styles but is
  // listed once.
  EXPECT_EQ(listed, 3) << fonts;
  EXPECT_NE(
      RunProgram("qpdf", {"--check", QString::fromStdString(pdf)}).find("No syntax or stream"),
      std::string::npos);
}

TEST_F(PdfWriter, WritesTheChosenPagesOnlyInTheirOrderInThePagesSize) {
  struct Case {
    double width, height;
    const char* chosen;
    std::vector<int> pages;
    const char* size;
  };
  const Case cases[] = {{595, 842, "1,3", {1, 3}, "595 x 842 pts"},
                        {842, 595, "2-3", {2, 3}, "842 x 595 pts"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // The first character of the size, 5 or 8, tells the two files apart: chosen5.pdf and
    // chosen8.pdf.
    const std::string pdf = File(std::string("chosen") + c.size[0] + ".pdf");
    WritePdf(Pages(3, c.width, c.height), pdf, TPageSelection::Parse(c.chosen, 3));
    const std::string info = RunProgram("pdfinfo", {QString::fromStdString(pdf)});
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages.size())), std::string::npos)
        << info;
    EXPECT_NE(info.find(c.size), std::string::npos) << info;
    const std::string text = Text(pdf);
    // The place of the last chosen page found. For "1,3" page 1 sets it, page 2 must be missing,
    // and page 3 must not come before it.
    std::size_t from = 0;
    for (int page = 1; page <= 3; ++page) {
      const std::size_t at = text.find("Página " + std::to_string(page));
      const bool chosen = std::find(c.pages.begin(), c.pages.end(), page) != c.pages.end();
      EXPECT_EQ(at != std::string::npos, chosen) << page;
      if (chosen) {
        EXPECT_GE(at, from) << "page " << page << " comes after the one before";
        from = at;
      }
    }
  }
}

// A page as pdftoppm renders it, in grey at 100 dots an inch: its width and its pixels.
struct TRendered {
  int width = 0, height = 0;
  std::string pixels;
};

// Reads the binary PGM that pdftoppm writes to stdout: a magic word, width, height and highest
// grey, then one byte for each pixel. For a header of "P5", "20 10" and "255", the loop skips the
// magic word and reads 20, 10 and 255.
TRendered Render(const std::string& pdf) {
  const std::string pgm =
      RunProgram("pdftoppm", {"-r", "100", "-gray", QString::fromStdString(pdf)});
  TRendered rendered;
  std::size_t at = 0;
  int fields[3] = {};
  for (int& field : fields) {
    at = pgm.find_first_not_of(" \n", pgm.find_first_of(" \n", at));
    field = std::atoi(pgm.c_str() + at);
  }
  rendered.width = fields[0];
  rendered.height = fields[1];
  // Searched from the third field on: a single line end closes the header, and later bytes of that
  // value are pixels.
  rendered.pixels = pgm.substr(pgm.find('\n', at) + 1);
  return rendered;
}

// The images and masks a PDF holds, as pdfimages lists them below its two header lines.
int ImageCount(const std::string& pdf) {
  const std::string list = RunProgram("pdfimages", {"-list", QString::fromStdString(pdf)});
  return static_cast<int>(std::count(list.begin(), list.end(), '\n')) - 2;
}

// Compares WritePdf with QPdfWriter driven by PaintPage, pixel by pixel, on three documents of one
// page: texts and a rule, a chart, and pictures. The toolkit's page is the measure for what counts
// as inked.
TEST_F(PdfWriter, ItsPagesLookAsTheToolkitsWriterDrawsThemWithThePainter) {
  TReportPages pages = Pages(1);
  TPageChart chart;
  chart.left = 28;
  chart.top = 20;
  chart.width = 400;
  chart.height = 220;
  chart.kind = TChartKind::ckColumn;
  chart.title = AnsiString::FromUtf8("Valor por serviço");
  chart.fontName = "Arial";
  double value = 1000;
  for (const char* category : {"Lavagem", "Revisão", "Entrega"}) {
    chart.points.push_back({AnsiString::FromUtf8(category), value += 100});
  }
  TReportPages withChart;
  withChart.title = pages.title;
  withChart.width = 595;
  withChart.height = 842;
  const int text = withChart.TextStyle(Box(28, 300, TTextAlignment::taCenter, true));
  const int other =
      withChart.TextStyle(Box(300, 240, TTextAlignment::taRightJustify, false, "Helvetica"));
  withChart.StartPage();
  withChart.StartLine(40);
  withChart.AddText(text, TReportValue::Text(AnsiString::FromUtf8("Consumo por Serviço")));
  withChart.AddText(other, TReportValue::Text(AnsiString::FromUtf8("Revisão e calibração")));
  withChart.AddRule(28, 540, 16);
  withChart.StartLine(70);
  withChart.AddChart(chart);
  withChart.Finish();

  // A drawing of a gradient, a half transparent shape, a stroke and a clip, and an image.
  TReportPages withPictures;
  withPictures.width = 595;
  withPictures.height = 842;
  withPictures.StartPage();
  withPictures.StartLine(40);
  auto drawing = std::make_shared<TPictureData>();
  drawing->svg = true;
  drawing->bytes =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\" viewBox=\"0 0 120 "
      "80\"><defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#1F4E79\"/><stop "
      "offset=\"1\" stop-color=\"#C55A11\"/></linearGradient><clipPath id=\"c\"><circle "
      "cx=\"60\" cy=\"40\" r=\"30\"/></clipPath></defs><rect width=\"120\" height=\"80\" "
      "fill=\"url(#g)\"/><rect x=\"10\" y=\"10\" width=\"100\" height=\"60\" fill=\"#FFFFFF\" "
      "opacity=\"0.5\" clip-path=\"url(#c)\"/><path d=\"M10 70 L60 10 L110 70\" stroke=\"#000\" "
      "stroke-width=\"4\" stroke-dasharray=\"8 4\" fill=\"none\"/></svg>";
  withPictures.AddPicture({28, 0, 240, 160, TTextAlignment::taLeftJustify, drawing});
  // Twice as wide as high, like its box of 160 by 80, and partly transparent, so the PDF needs an
  // alpha mask for it.
  QImage photo(16, 8, QImage::Format_ARGB32);
  photo.fill(QColor(0, 120, 60, 200));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  photo.save(&buffer, "PNG");
  auto image = std::make_shared<TPictureData>();
  image->bytes = png.toStdString();
  withPictures.AddPicture({300, 0, 160, 80, TTextAlignment::taCenter, image});
  withPictures.Finish();

  for (const TReportPages* each : {&pages, &withChart, &withPictures}) {
    const std::string ours = File("ours.pdf"), toolkit = File("toolkit.pdf");
    WritePdf(*each, ours);
    {
      QPdfWriter writer(QString::fromStdString(toolkit));
      // At 72 dots an inch one painter unit is one point, the unit of the page's measures.
      writer.setResolution(72);
      writer.setPageLayout(PdfPageLayout(*each));
      // Declared after writer and so destroyed first; the block's end finishes the toolkit's file
      // before Render reads it.
      QPainter painter(&writer);
      PaintPage(painter, each->Page(0));
    }
    const TRendered a = Render(ours), b = Render(toolkit);
    // Asserted, not expected, because the loop below walks both pixel strings by one index.
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    std::size_t inked = 0, apart = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
      // Through unsigned char, as a plain char may be signed and turn light greys negative.
      const int x = static_cast<unsigned char>(a.pixels[i]);
      const int y = static_cast<unsigned char>(b.pixels[i]);
      if (y < 128) ++inked;
      if (std::abs(x - y) > 64) ++apart;
    }
    // The page is drawn (far more than the differing pixels), and the pixels differ only where
    // edges are smoothed.
    EXPECT_GT(inked, 1000u);
    // Measured against ink, not paper, since white areas would hide a difference. Less than one in
    // fifty may differ: of 5000 inked pixels, 99 apart pass and 100 fail.
    EXPECT_LT(apart * 50, inked) << apart << " pixels apart of " << inked << " inked";
    // Drawings, charts and gradients stay shapes; an image is an image (with its alpha mask).
    EXPECT_EQ(ImageCount(ours), ImageCount(toolkit));
  }
}

// Tries WritePdf on a folder that does not exist, then under a file size limit, and at last with
// nothing in its way. The limit and the signal setting belong to the whole process, so both are
// put back before the results are checked.
TEST_F(PdfWriter, AFileThatCannotBeWrittenWholeLeavesTheFileThatWasThere) {
  const std::string pdf = File("report.pdf");
  // The temporary stream is destroyed at the end of the statement, so the old text is in the file
  // before the writer starts.
  std::ofstream(pdf) << "the report of yesterday";
  const TReportPages pages = Pages(400);

  EXPECT_THROW(WritePdf(pages, File("missing/report.pdf")), Exception);

  // The file may grow to a few kilobytes only: the writer's writes fail past them.
  std::signal(SIGXFSZ, SIG_IGN);
  // Left at its default action, SIGXFSZ would end the test program at the first write past the
  // limit; ignored, the write fails with an error that WritePdf can report.
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  // The hard limit stays as it was, so the soft one can be raised back without special rights.
  small.rlim_cur = rlim_t{16} * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  bool failed = false;
  try {
    WritePdf(pages, pdf);
  } catch (const Exception& e) {
    failed = true;
    EXPECT_NE(std::string(e.what()).find(pdf), std::string::npos) << e.what();
  }
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_TRUE(failed);
  std::ifstream kept(pdf);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the report of yesterday");
  // The whole listing is compared, so a partial file left under another name would show up as a
  // second entry.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"report.pdf"})
      << "no temporary file is left";

  // The same pages and path succeed once the limit is gone, replacing the old text; finding page
  // 400 shows that the last page was written.
  WritePdf(pages, pdf);
  EXPECT_NE(Text(pdf).find("Página 400"), std::string::npos);
}
}  // namespace

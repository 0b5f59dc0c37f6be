// Pictures: a file of the report's folder (and never one outside it) or a query's image column,
// refused at the run when the file is missing or no picture, drawn in the PDF (an SVG drawing as
// shapes, an image as an image) and placed in the spreadsheet as images.
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <fstream>

#include "ReportFixture.h"
#include "TestDefinitions.h"
#include "qr/PdfOutput.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"
#include "qr/XlsxOutput.h"
#include "rtl/Exceptions.h"

namespace {
// Writes report definitions as text around picture elements and checks them at three stages: when
// the definition is read, when it runs against files and query rows, and in the PDF and
// spreadsheet made from its pages. The helpers nest, an element going into a band and the band
// into a definition with its SQL. Tests that run a report first write their pictures to the
// temporary folder, because RunFile puts the definition there and picture names are relative to
// it. The output checks call pdfimages and unzip, which must be installed.
const char* const kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
    "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"#1F4E79\"/></svg>";

// Encodes the image anew in memory at each call. The column test compares the bytes of separate
// calls, so the size, colour and format must stay fixed.
std::string PngBytes() {
  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png.toStdString();
}

// The text in props follows the Height line directly, so each property in it needs its own
// indentation and line end. Empty props give a picture with no source at all.
std::string Picture(const std::string& name, int left, const std::string& props) {
  return Element(name, "TReportPicture", left, "      Height = 30\n" + props);
}

// The name goes between single quotes as it is, so it must not hold an apostrophe.
std::string FilePicture(const std::string& name, int left, const std::string& file) {
  return Picture(name, left, "      FileName = '" + file + "'\n");
}

std::string TitleWith(const std::string& pictures, const std::string& sql = "SELECT 1 AS N") {
  return Definition(sql, Band("bndTitulo", "rbTitle", 40, pictures) +
                             Band("bndDetalhe", "rbDetail", 14, Field("fldN", 0, "N")));
}

// Binary mode keeps image bytes unchanged. The stream is a temporary, closed at the end of the
// statement, so the file is complete before a report reads it.
void Write(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string RunProgram(const std::string& program, const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromStdString(program), arguments);
  // The wait, of at most 30 seconds, also returns false when the program could not be started. The
  // failure recorded here does not end the test: the caller goes on with an empty text.
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << program << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput().toStdString();
}

class Pictures : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartHost());
  }
  // Errors of loading and running pass through to the caller, which the test of refused files
  // relies on. Each call overwrites the same definition file.
  TReportPages RunFile(const std::string& definition) {
    const std::string file = Temp("pictures.rep");
    Write(file, definition);
    auto loaded = TReportDefinition::Load(file);
    std::vector<TTakenParam> taken;
    return RunReport(*loaded, {}, taken);
  }
};
}  // namespace

TEST(PictureDefinition, AFileOutsideTheReportsFolderOrNoneOrTwoSourcesAreRefused) {
  struct Case {
    const char* fault;
    std::string picture;
    const char* message;
  };
  const char* const outside =
      " do elemento imgX fica fora da pasta do relatório: o seu nome é relativo a ela, sem \"..\" "
      "nem caminho absoluto.";
  // In the third path "imagens" goes down one folder and the two ".." go up two, which ends one
  // above the report's folder. The fourth shows that a backslash counts as a separator too.
  const Case cases[] = {
      {"an absolute path", FilePicture("imgX", 0, "/etc/logo.png"), "a imagem /etc/logo.png"},
      {"the folder above", FilePicture("imgX", 0, "../logo.png"), "a imagem ../logo.png"},
      {"the folder above further in", FilePicture("imgX", 0, "imagens/../../logo.png"),
       "a imagem imagens/../../logo.png"},
      {"a Windows separator", FilePicture("imgX", 0, "..\\logo.png"), "a imagem ..\\logo.png"},
      {"no source", Picture("imgX", 0, ""),
       "the picture imgX shows a file (FileName) or a field of the query (FieldName), one of the "
       "two"},
      {"two sources", Picture("imgX", 0, "      FileName = 'a.png'\n      FieldName = 'N'\n"),
       "the picture imgX shows a file (FileName) or a field of the query (FieldName), one of the "
       "two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    try {
      // The definition comes from the string; the path serves as its name, which the message must
      // begin with.
      TReportDefinition::Read(TitleWith(c.picture), "/reports/pictures.rep");
      ADD_FAILURE() << "the definition was read";
    } catch (const EReadError& e) {
      const std::string message = e.Message().ToUtf8();
      // A message starting with "a imagem" gets the shared ending; the two about the sources are
      // already whole.
      const std::string expected =
          std::string(c.message) +
          (std::string(c.message).rfind("a imagem", 0) == 0 ? outside : "");
      EXPECT_EQ(message, "/reports/pictures.rep: " + expected);
    }
  }
  // Within the folder, one below it included.
  EXPECT_NO_THROW(TReportDefinition::Read(TitleWith(FilePicture("imgX", 0, "imagens/logo.png")),
                                          "/reports/pictures.rep"));
}

TEST_F(Pictures, AMissingFileOrOneThatIsNoPictureIsRefusedAtTheRunNamingItAndTheElement) {
  Write(Temp("texto.png"), "not a picture at all");
  struct Case {
    const char* file;
    std::string message;
  };
  const Case cases[] = {
      {"falta.png", "A imagem falta.png do elemento imgLogo não pôde ser lida: O arquivo " +
                        Temp("falta.png") + " não pôde ser lido"},
      {"texto.png", "A imagem texto.png do elemento imgLogo não é uma imagem PNG, JPEG ou SVG."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      RunFile(TitleWith(FilePicture("imgLogo", 0, c.file)));
      ADD_FAILURE() << "the report ran";
    } catch (const Exception& e) {
      // Only the beginning is compared, so a message may go on after the expected text. rfind
      // limited to position 0 gives 0 exactly when the text starts with it.
      EXPECT_EQ(e.Message().ToUtf8().rfind(c.message, 0), 0u) << e.Message().ToUtf8();
    }
  }
}

TEST_F(Pictures, AnSvgDrawingStaysShapesInThePdfAndEveryPictureIsAnImageOfTheSpreadsheet) {
  Write(Temp("logo.svg"), kSvg);
  Write(Temp("foto.png"), PngBytes());
  const TReportPages pages = RunFile(
      TitleWith(FilePicture("imgLogo", 0, "logo.svg") + FilePicture("imgFoto", 200, "foto.png")));
  const TReportPage first = pages.Page(0);
  ASSERT_EQ(first.pictures.size(), 2u);
  EXPECT_TRUE(first.pictures[0].data->svg);
  EXPECT_FALSE(first.pictures[1].data->svg);
  // The element's own left of 200 comes out as 228 on the page.
  EXPECT_EQ(first.pictures[1].left, 28 + 200);

  WritePdf(pages, Temp("pictures.pdf"));
  const std::string images =
      RunProgram("pdfimages", {"-list", QString::fromStdString(Temp("pictures.pdf"))});
  // Two header lines, then one line for the PNG image alone.
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;

  WriteXlsx(pages, Temp("pictures.xlsx"));
  const std::string listing =
      RunProgram("unzip", {"-l", QString::fromStdString(Temp("pictures.xlsx"))});
  // Both pictures must be there as PNG, the SVG drawing included.
  EXPECT_NE(listing.find("xl/media/image1.png"), std::string::npos) << listing;
  EXPECT_NE(listing.find("xl/media/image2.png"), std::string::npos) << listing;
}

TEST_F(Pictures, APictureOfAColumnShowsEachRowsImageAndNothingForNull) {
  std::string hex;
  // The bytes are taken as unsigned so that one above 127 cannot give a negative index. The first
  // byte of a PNG, 0x89, gives 8 and then 9.
  for (unsigned char c : PngBytes()) {
    static const char* const digits = "0123456789ABCDEF";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  // The order by N puts the row with the image before the null one.
  const std::string sql =
      "SELECT 1 AS N, X'" + hex + "' AS FOTO UNION ALL SELECT 2, NULL ORDER BY 1";
  const TReportPages pages = RunFile(Definition(
      sql, Band("bndDetalhe", "rbDetail", 34,
                Field("fldN", 0, "N") + Picture("imgFoto", 200, "      FieldName = 'FOTO'\n"))));
  const TReportPage page = pages.Page(0);
  ASSERT_EQ(page.pictures.size(), 1u) << "the null row shows no picture";
  EXPECT_EQ(page.pictures[0].data->bytes, PngBytes());
}

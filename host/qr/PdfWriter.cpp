/*
 * Builds a PDF page by page around two objects numbered up front, the page tree and the resources,
 * which every page refers to before they are written. Each Write fills one content string with
 * rules, then texts, then charts and pictures, and stores it as a stream with its page object.
 * Finish comes last, as only then are all the fonts and images used known.
 */
#include "qr/PdfWriter.h"

#include <QDateTime>
#include <QPainter>

#include "qr/ChartPainter.h"
#include "qr/PdfSyntax.h"
#include "qr/PicturePainter.h"
#include "qr/ReportPages.h"

namespace {
std::string Reference(int object) {
  std::string text;
  AppendInteger(text, object);
  return text + " 0 R";
}
}  // namespace

TPdfWriter::TPdfWriter(std::function<void(const char*, std::size_t)> write, double width,
                       double height)
    : document_(std::move(write)),
      height_(height),
      texts_(&device_),
      engine_(document_, texts_),
      device_(engine_, width, height),
      fonts_(&device_),
      pagesObject_(document_.NewObject()),
      resourcesObject_(document_.NewObject()) {
  // The part of the page dictionary that all pages share, left open after /Contents for Write to
  // add the stream's reference and close it.
  pageEntries_ = "<</Type/Page/Parent " + Reference(pagesObject_) + "/MediaBox[0 0 ";
  AppendNumber(pageEntries_, width);
  pageEntries_ += ' ';
  AppendNumber(pageEntries_, height);
  pageEntries_ += "]/Resources " + Reference(resourcesObject_) + "/Contents ";
  // The engine keeps this pointer, so Write refills the same string and painted shapes land after
  // the texts.
  engine_.SetContent(&content_);
}

void TPdfWriter::Write(const TReportPage& page) {
  // The page's points with y downwards, as the pages are laid out.
  content_ = "1 0 0 -1 0 ";
  // With a height of 842, y becomes 842 - y: the top, 0, lands at 842.
  AppendNumber(content_, height_);
  content_ += " cm\n";
  if (!page.rules.empty()) {
    content_ += "0.5 w 2 J 2 j 0 0 0 RG\n";
    for (const TPageRule& rule : page.rules) {
      AppendNumber(content_, rule.left);
      content_ += ' ';
      AppendNumber(content_, rule.top);
      content_ += " m ";
      AppendNumber(content_, rule.right);
      content_ += ' ';
      AppendNumber(content_, rule.top);
      content_ += " l\n";
    }
    content_ += "S\n";
  }
  for (const TPageText& text : page.texts) {
    const std::size_t font = fonts_.FontOf(text);
    // Filled without gaps so that a position here equals the index in fonts_: with two entries and
    // font 4, fonts 2, 3 and 4 are added.
    while (shownFonts_.size() <= font) {
      shownFonts_.push_back(texts_.FontIndex(fonts_.Font(shownFonts_.size())));
    }
    const TPlacedText placed = fonts_.Place(font, text);
    texts_.Show(content_, shownFonts_[font], placed.shown, placed.left, placed.baseline);
  }
  if (!page.charts.empty() || !page.pictures.empty()) {
    // The painter's scope ends before the content is stored, so its painting is finished by then.
    QPainter painter(&device_);
    for (const TPageChart& chart : page.charts) PaintChart(painter, chart, fonts_.Dpi());
    for (const TPagePicture& picture : page.pictures) PaintPicture(painter, picture);
  }
  const int contents = document_.NewObject();
  document_.WriteStream(contents, "", content_);
  const int object = document_.NewObject();
  document_.Write(object, pageEntries_ + Reference(contents) + ">>");
  pageObjects_.push_back(object);
}

void TPdfWriter::Finish(const QString& title, const QString& creator) {
  // The font objects are written while this argument is built, so their numbers are known before
  // the resources object itself is written.
  document_.Write(resourcesObject_,
                  "<</Font<<" + texts_.WriteFonts(document_) + ">>" + engine_.Resources() + ">>");
  std::string pages = "<</Type/Pages/Kids[";
  for (const int page : pageObjects_) pages += Reference(page) + ' ';
  pages += "]/Count ";
  AppendInteger(pages, static_cast<long long>(pageObjects_.size()));
  document_.Write(pagesObject_, pages + ">>");
  const int catalog = document_.NewObject();
  document_.Write(catalog, "<</Type/Catalog/Pages " + Reference(pagesObject_) + ">>");
  const int info = document_.NewObject();
  // Taken in UTC to match the Z that ends the date.
  const QString now = QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmss");
  document_.Write(info, "<</Title " + PdfTextString(title) + "/Creator " + PdfTextString(creator) +
                            "/CreationDate (D:" + now.toStdString() + "Z)>>");
  document_.Finish(catalog, info);
}

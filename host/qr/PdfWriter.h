#pragma once
// Report pages written as a PDF document of its own making, page after page as they come: the
// texts in embedded fonts, each distinct text shaped once, the rules as lines, and charts,
// drawings and images through a paint engine that keeps them shapes, texts and images.
#include <functional>
#include <string>
#include <vector>

#include "qr/PageFonts.h"
#include "qr/PdfDocument.h"
#include "qr/PdfPaintEngine.h"
#include "qr/PdfTexts.h"

class QString;
struct TReportPage;

class TPdfWriter {
 public:
  // Pages of width by height points; write takes the file's bytes (see TPdfDocument).
  TPdfWriter(std::function<void(const char*, std::size_t)> write, double width, double height);

  void Write(const TReportPage& page);
  // The fonts, the page tree and the document's title and creator.
  void Finish(const QString& title, const QString& creator);

 private:
  TPdfDocument document_;
  double height_;
  TPdfTexts texts_;
  TPdfPaintEngine engine_;
  TPdfPaintDevice device_;
  TPageFonts fonts_;
  std::vector<std::size_t> shownFonts_;  // TPdfTexts' index of each of fonts_
  int pagesObject_, resourcesObject_;
  std::vector<int> pageObjects_;
  std::string content_;
  std::string pageEntries_;  // what every page's dictionary holds
};

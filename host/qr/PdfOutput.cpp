/*
 * Writes report pages one after another through a TPdfWriter, whose output goes piece by piece
 * into a TReplacedFile. Commit is the last step, so an exception from a page, the progress or
 * Finish leaves before it.
 */
#include "qr/PdfOutput.h"

#include "qr/PdfWriter.h"
#include "qr/ReportProgress.h"
#include "rtl/QtText.h"
#include "rtl/ReplacedFile.h"

QPageLayout PdfPageLayout(const TReportPages& pages) {
  // The page size is given upright and the orientation turns it: pages of 842 by 595 points become
  // a 595 by 842 size in landscape.
  const bool landscape = pages.width > pages.height;
  const QSizeF portrait =
      landscape ? QSizeF(pages.height, pages.width) : QSizeF(pages.width, pages.height);
  return QPageLayout(QPageSize(portrait, QPageSize::Point),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void WritePdf(const TReportPages& pages, const std::string& path, const TPageSelection& chosen) {
  TReplacedFile replaced(path, "PDF");
  const QSizeF size = PdfPageLayout(pages).fullRect(QPageLayout::Point).size();
  TPdfWriter writer([&](const char* data, std::size_t length) { replaced.Write(data, length); },
                    size.width(), size.height());
  TReportProgress progress(AnsiString::FromUtf8("Gerando o PDF"));
  int done = 0;
  for (const int page : chosen.Pages()) {
    // Chosen pages count from 1, the report's pages from 0.
    writer.Write(pages.Page(page - 1));
    progress.Step(++done, chosen.Count());
  }
  writer.Finish(ToQString(pages.title), "backoffice");
  replaced.Commit();
}

void WritePdf(const TReportPages& pages, const std::string& path) {
  WritePdf(pages, path, TPageSelection::All(pages.Count()));
}

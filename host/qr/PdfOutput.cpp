#include "qr/PdfOutput.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "qr/PageRenderer.h"
#include "qr/ReportProgress.h"
#include "rtl/QtText.h"
#include "rtl/ReplacedFile.h"

QPageLayout PdfPageLayout(const TReportPages& pages) {
  const bool landscape = pages.width > pages.height;
  const QSizeF portrait =
      landscape ? QSizeF(pages.height, pages.width) : QSizeF(pages.width, pages.height);
  return QPageLayout(QPageSize(portrait, QPageSize::Point),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void WritePdf(const TReportPages& pages, const std::string& path, const TPageSelection& chosen) {
  TReplacedFile replaced(path, "PDF");
  QFile file;
  if (!file.open(replaced.Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    replaced.Fail(file.errorString().toStdString());
  }
  {
    QPdfWriter writer(&file);
    writer.setTitle(ToQString(pages.title));
    writer.setCreator("backoffice");
    writer.setResolution(72);
    writer.setPageLayout(PdfPageLayout(pages));
    QPainter painter;
    if (!painter.begin(&writer)) replaced.Fail(file.errorString().toStdString());
    TReportProgress progress(AnsiString::FromUtf8("Gerando o PDF"));
    TPagePainter paint(painter);
    int done = 0;
    for (const int page : chosen.Pages()) {
      if (done > 0) writer.newPage();
      paint.Paint(pages.Page(page - 1));
      progress.Step(++done, chosen.Count());
    }
    painter.end();
  }
  if (!file.flush() || file.error() != QFileDevice::NoError) {
    replaced.Fail(file.errorString().toStdString());
  }
  replaced.Commit();
}

void WritePdf(const TReportPages& pages, const std::string& path) {
  WritePdf(pages, path, TPageSelection::All(pages.Count()));
}

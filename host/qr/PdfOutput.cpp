#include "qr/PdfOutput.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "qr/PageRenderer.h"
#include "qr/ReportProgress.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

namespace {
[[noreturn]] void CannotWrite(const std::string& path, const QString& reason) {
  throw Exception(AnsiString::FromUtf8("Não foi possível gravar o arquivo PDF " + path + ": ") +
                  FromQString(reason));
}
}  // namespace

QPageLayout PdfPageLayout(const TReportPages& pages) {
  const bool landscape = pages.width > pages.height;
  const QSizeF portrait =
      landscape ? QSizeF(pages.height, pages.width) : QSizeF(pages.width, pages.height);
  return QPageLayout(QPageSize(portrait, QPageSize::Point),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void WritePdf(const TReportPages& pages, const std::string& path, int first, int last) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) CannotWrite(path, file.errorString());
  {
    QPdfWriter writer(&file);
    writer.setTitle(ToQString(pages.title));
    writer.setCreator("backoffice");
    writer.setResolution(72);
    writer.setPageLayout(PdfPageLayout(pages));
    QPainter painter;
    if (!painter.begin(&writer)) CannotWrite(path, file.errorString());
    TReportProgress progress(AnsiString::FromUtf8("Gerando o PDF"));
    TPagePainter paint(painter);
    for (int page = first; page <= last; ++page) {
      if (page > first) writer.newPage();
      paint.Paint(pages.Page(page - 1));
      progress.Step(page - first + 1, last - first + 1);
    }
    painter.end();
  }
  if (!file.commit()) CannotWrite(path, file.errorString());
}

void WritePdf(const TReportPages& pages, const std::string& path) {
  WritePdf(pages, path, 1, pages.Count());
}

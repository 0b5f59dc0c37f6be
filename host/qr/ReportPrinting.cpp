#include "qr/ReportPrinting.h"

#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "qr/ExportFile.h"
#include "qr/PageRenderer.h"
#include "qr/PdfOutput.h"
#include "qr/ReportProgress.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/ModalScope.h"
#include "vcl/UserSettings.h"

namespace {
const char* const kPrintToFile = "printToFile";

void PrintOnPrinter(QPrinter& printer, const TReportPages& pages, int first, int last) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    throw Exception(AnsiString::FromUtf8("Não foi possível imprimir em ") +
                    FromQString(printer.printerName()));
  }
  // The page's points, from the corner of the paper.
  painter.scale(printer.resolution() / 72.0, printer.resolution() / 72.0);
  TReportProgress progress(AnsiString::FromUtf8("Imprimindo"));
  try {
    for (int page = first; page <= last; ++page) {
      if (page > first) printer.newPage();
      PaintPage(painter, pages.pages.at(static_cast<std::size_t>(page - 1)));
      progress.Step(page - first + 1, last - first + 1);
    }
  } catch (...) {
    printer.abort();
    throw;
  }
  painter.end();
}
}  // namespace

void PrintPages(const TReportPages& pages) {
  TModalScope scope;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(ToQString(pages.title));
  printer.setFullPage(true);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(pages.width > pages.height ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
  QPrintDialog dialog(&printer, scope.Parent());
  dialog.setObjectName("qrPrintDialog");
  dialog.setWindowTitle(QString::fromUtf8("Imprimir"));
  dialog.setMinMax(1, pages.Count());
  // The file that printing to a PDF file proposes; the printer stays the one chosen by default.
  if (auto* file = dialog.findChild<QLineEdit*>("filename")) {
    file->setText(ProposedExportFile(kPrintToFile, pages.title));
  }
  if (dialog.exec() != QDialog::Accepted) return;
  int first = 1;
  int last = pages.Count();
  if (printer.printRange() == QPrinter::PageRange) {
    first = std::max(first, printer.fromPage());
    last = std::min(last, printer.toPage());
  }
  if (first > last) return;
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    WritePdf(pages, printer.outputFileName().toStdString(), first, last);
    RememberExportFile(kPrintToFile, printer.outputFileName());
  } else {
    PrintOnPrinter(printer, pages, first, last);
  }
}

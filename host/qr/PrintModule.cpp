// The module of printing (libhost_qr_print), which brings Qt PrintSupport, loaded on the first
// print (ReportPrinting.cpp): the print dialog and the pages sent to the printer or to a file.
#include <QPainter>
#include <QPrinter>

#include "qr/ExportFile.h"
#include "qr/PageRenderer.h"
#include "qr/ReportExport.h"
#include "qr/ReportPages.h"
#include "qr/ReportPrintDialog.h"
#include "qr/ReportProgress.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/ModalScope.h"
#include "vcl/UserSettings.h"

namespace {
const char* const kPrintToFile = "printToFile";

void PrintOnPrinter(QPrinter& printer, const TReportPages& pages, const TPageSelection& chosen) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    throw Exception(AnsiString::FromUtf8("Não foi possível imprimir em ") +
                    FromQString(printer.printerName()));
  }
  // The page's points, from the corner of the paper.
  painter.scale(printer.resolution() / 72.0, printer.resolution() / 72.0);
  TReportProgress progress(AnsiString::FromUtf8("Imprimindo"));
  TPagePainter paint(painter);
  try {
    int done = 0;
    for (const int page : chosen.Pages()) {
      if (done > 0) printer.newPage();
      paint.Paint(pages.Page(page - 1));
      progress.Step(++done, chosen.Count());
    }
  } catch (...) {
    printer.abort();
    throw;
  }
  painter.end();
}

}  // namespace

// PrintPages (ReportPrinting.h), found by its name as the module is loaded.
extern "C" void PrintReportPages(const TReportPages& pages) {
  TModalScope scope;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(ToQString(pages.title));
  printer.setFullPage(true);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(pages.width > pages.height ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
  TReportPrintDialog dialog(&printer, pages.Count(),
                            ProposedExportFile(kPrintToFile, pages.title, "pdf"), scope.Parent());
  if (dialog.exec() != QDialog::Accepted) return;
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    WriteReport(dialog.Kind().format, pages, printer.outputFileName().toStdString(),
                dialog.Chosen());
    RememberExportFile(kPrintToFile, printer.outputFileName());
  } else {
    PrintOnPrinter(printer, pages, dialog.Chosen());
  }
}

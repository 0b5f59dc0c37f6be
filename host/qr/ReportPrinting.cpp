#include "qr/ReportPrinting.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "qr/ExportFile.h"
#include "qr/PageRenderer.h"
#include "qr/ReportExport.h"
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
  TPagePainter paint(painter);
  try {
    for (int page = first; page <= last; ++page) {
      if (page > first) printer.newPage();
      paint.Paint(pages.Page(page - 1));
      progress.Step(page - first + 1, last - first + 1);
    }
  } catch (...) {
    printer.abort();
    throw;
  }
  painter.end();
}

// The file's name with the suffix of that kind in place of its own.
QString WithSuffix(const QString& file, const TExportKind& kind) {
  const QFileInfo info(file);
  const QString stem =
      info.suffix().isEmpty() ? file : file.left(file.size() - info.suffix().size() - 1);
  return stem + "." + kind.suffix;
}

// A row "Formato" below the dialog's output file, for printing to a file: choosing a format puts
// its suffix on the file's name, and typing a name with a known suffix chooses its format. Null
// when the dialog's form has no output file row to put it below.
QComboBox* AddFormatChoice(QPrintDialog& dialog) {
  auto* name = dialog.findChild<QLineEdit*>("filename");
  auto* printers = dialog.findChild<QComboBox*>("printers");
  auto* grid = name ? qobject_cast<QGridLayout*>(name->parentWidget()->layout()) : nullptr;
  if (!grid || !printers) return nullptr;
  auto* formats = new QComboBox(name->parentWidget());
  formats->setObjectName("cbbFormato");
  for (const TExportKind& kind : ExportKinds()) {
    formats->addItem(QString::fromUtf8(kind.filter), static_cast<int>(kind.format));
  }
  auto* label = new QLabel(QString::fromUtf8("&Formato:"), name->parentWidget());
  label->setBuddy(formats);
  const int row = grid->rowCount();
  grid->addWidget(label, row, 0);
  grid->addWidget(formats, row, 1);
  const auto follow = [name, formats, label] {
    formats->setEnabled(name->isEnabled());
    label->setEnabled(name->isEnabled());
  };
  QObject::connect(printers, &QComboBox::currentIndexChanged, formats, follow);
  QObject::connect(formats, &QComboBox::activated, name, [name](int index) {
    name->setText(WithSuffix(name->text(), ExportKinds().at(static_cast<std::size_t>(index))));
  });
  QObject::connect(name, &QLineEdit::textEdited, formats, [formats](const QString& text) {
    if (const TExportKind* kind = ExportKindOfFile(text.toStdString())) {
      formats->setCurrentIndex(formats->findData(static_cast<int>(kind->format)));
    }
  });
  follow();
  return formats;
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
  // The file that printing to a file proposes; the printer stays the one chosen by default.
  if (auto* file = dialog.findChild<QLineEdit*>("filename")) {
    file->setText(ProposedExportFile(kPrintToFile, pages.title, "pdf"));
  }
  const QComboBox* formats = AddFormatChoice(dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  int first = 1;
  int last = pages.Count();
  if (printer.printRange() == QPrinter::PageRange) {
    first = std::max(first, printer.fromPage());
    last = std::min(last, printer.toPage());
  }
  if (first > last) return;
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    const auto format =
        formats ? static_cast<TExportFormat>(formats->currentData().toInt()) : TExportFormat::efPdf;
    WriteReport(format, pages, printer.outputFileName().toStdString(), first, last);
    RememberExportFile(kPrintToFile, printer.outputFileName());
  } else {
    PrintOnPrinter(printer, pages, first, last);
  }
}

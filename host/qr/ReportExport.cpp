#include "qr/ReportExport.h"

#include <algorithm>

#include "qr/CsvOutput.h"
#include "qr/PdfOutput.h"
#include "qr/XlsxOutput.h"
#include "rtl/Ascii.h"

const std::vector<TExportKind>& ExportKinds() {
  static const std::vector<TExportKind> kinds = {
      {TExportFormat::efPdf, "Pdf", "PDF", "pdf", "PDF (*.pdf)"},
      {TExportFormat::efXlsx, "Xlsx", "XLSX", "xlsx", "Planilha XLSX (*.xlsx)"},
      {TExportFormat::efCsv, "Csv", "CSV", "csv", "CSV separado por ponto e vírgula (*.csv)"},
  };
  return kinds;
}

const TExportKind* ExportKindOfFile(const std::string& file) {
  const std::size_t dot = file.rfind('.');
  if (dot == std::string::npos) return nullptr;
  std::string suffix = file.substr(dot + 1);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), Ascii::ToLower);
  for (const TExportKind& kind : ExportKinds()) {
    if (suffix == kind.suffix) return &kind;
  }
  return nullptr;
}

void WriteReport(TExportFormat format, const TReportPages& pages, const std::string& file,
                 int first, int last) {
  switch (format) {
    case TExportFormat::efPdf:
      WritePdf(pages, file, first, last);
      return;
    case TExportFormat::efXlsx:
      WriteXlsx(pages, file, first, last);
      return;
    case TExportFormat::efCsv:
      WriteCsv(pages, file, first, last);
      return;
  }
}

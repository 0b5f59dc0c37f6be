/*
 * Keeps the export formats in one table, settles which file and format a given name leads to, and
 * hands the pages to that format's writer. RefuseReplacingUnasked needs the target that
 * ExportTargetOf made, together with the name it was made from. It has to run before WriteReport
 * to be of use.
 */
#include "qr/ReportExport.h"

#include <algorithm>
#include <filesystem>

#include "qr/CsvOutput.h"
#include "qr/PdfOutput.h"
#include "qr/XlsxOutput.h"
#include "rtl/Ascii.h"
#include "rtl/Exceptions.h"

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
  // Only what follows the last dot counts: "a.b.PDF" gives "pdf", and a name that ends in a dot
  // gives an empty suffix, which matches no kind.
  std::string suffix = file.substr(dot + 1);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), Ascii::ToLower);
  for (const TExportKind& kind : ExportKinds()) {
    if (suffix == kind.suffix) return &kind;
  }
  return nullptr;
}

TExportTarget ExportTargetOf(const std::string& file, const TExportKind& chosen) {
  if (const TExportKind* named = ExportKindOfFile(file)) return {named, file};
  // The ending is added, not swapped: "lista.txt" with CSV chosen becomes "lista.txt.csv". The
  // target points at chosen, which must outlive it.
  return {&chosen, file + "." + chosen.suffix};
}

void RefuseReplacingUnasked(const std::string& named, const TExportTarget& target) {
  std::error_code ignored;
  // An unchanged name passes without a look at the disk.
  if (target.file == named || !std::filesystem::exists(target.file, ignored)) return;
  throw Exception(Format(AnsiString::FromUtf8("O arquivo '%s' já existe. Escolha outro nome."),
                         {AnsiString::FromUtf8(target.file)}));
}

void WriteReport(TExportFormat format, const TReportPages& pages, const std::string& file,
                 const TPageSelection& chosen) {
  switch (format) {
    case TExportFormat::efPdf:
      WritePdf(pages, file, chosen);
      return;
    case TExportFormat::efXlsx:
      WriteXlsx(pages, file, chosen);
      return;
    case TExportFormat::efCsv:
      WriteCsv(pages, file, chosen);
      return;
  }
}

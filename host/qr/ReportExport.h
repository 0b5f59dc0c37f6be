#pragma once
// The files a report run is written to: PDF, spreadsheet (XLSX) and CSV, as the preview's exports
// and the print dialog's printing to a file offer them.
#include <string>
#include <vector>

#include "qr/ReportPages.h"

enum class TExportFormat { efPdf, efXlsx, efCsv };

struct TExportKind {
  TExportFormat format;
  const char* id;      // "Xlsx": in the names of the windows and buttons that offer it
  const char* name;    // "XLSX": as buttons and dialogs show it
  const char* suffix;  // "xlsx"
  const char* filter;  // the file dialogs' filter
};

// In the order they are offered.
const std::vector<TExportKind>& ExportKinds();
// The kind whose suffix the file's name ends with; null for none.
const TExportKind* ExportKindOfFile(const std::string& file);

// Writes the pages first to last (counted from 1) to the file in that format, as the format's
// writer does (WritePdf, WriteXlsx, WriteCsv).
void WriteReport(TExportFormat format, const TReportPages& pages, const std::string& file,
                 int first, int last);

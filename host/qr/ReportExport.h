#pragma once
// The files a report run is written to: PDF, spreadsheet (XLSX) and CSV, as the preview's exports
// and the print dialog's printing to a file offer them.
#include <string>
#include <vector>

#include "qr/PageSelection.h"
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

// The file an export writes and its format, from the name the person gave and the format chosen:
// a name that ends in a format's ending (letter case ignored) is written in that format, whatever
// was chosen; any other name gets the chosen format's ending.
struct TExportTarget {
  const TExportKind* kind;
  std::string file;
};
TExportTarget ExportTargetOf(const std::string& file, const TExportKind& chosen);

// Throws Exception, with a message for the person, when the target's file is another than the one
// named (an ending was added) and a file of that name is there: nobody was asked to replace it.
void RefuseReplacingUnasked(const std::string& named, const TExportTarget& target);

// Writes the chosen pages to the file in that format, as the format's writer does (WritePdf,
// WriteXlsx, WriteCsv): the PDF holds those pages, a spreadsheet the rows that printed on them.
void WriteReport(TExportFormat format, const TReportPages& pages, const std::string& file,
                 const TPageSelection& chosen);

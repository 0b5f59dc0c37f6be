#pragma once
// A report's table written to a spreadsheet (XLSX) file: the title band's lines above the table,
// the column headers frozen at the top with an autofilter, each column as wide as the report's or
// as its caption and values need, detail rows as typed cells (numbers as they print, with the
// report's decimals; dates; texts), group header and footer rows and the summary in bold; printed
// on A4, turned as the report, one page wide, the column headers on each page and the report's
// title above.
#include <string>

#include "qr/PageSelection.h"
#include "qr/ReportPages.h"

// The rows of the chosen pages, through a temporary file beside path that
// becomes path once whole: a failed or cancelled export leaves what was at path as it was. Shows
// the progress of a long export. Throws Exception naming the file when it cannot be written,
// EAbort when the person cancels.
void WriteXlsx(const TReportPages& pages, const std::string& path, const TPageSelection& chosen);
void WriteXlsx(const TReportPages& pages, const std::string& path);

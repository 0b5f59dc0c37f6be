#pragma once
// A report's table written to a spreadsheet (XLSX) file: the title band's lines above the table,
// the column headers frozen at the top with an autofilter, the columns as wide as the report's,
// detail rows as typed cells (numbers with the report's decimals, dates, texts), group header and
// footer rows and the summary in bold.
#include <string>

#include "qr/PageSelection.h"
#include "qr/ReportPages.h"

// The rows of the chosen pages, through a temporary file beside path that
// becomes path once whole: a failed or cancelled export leaves what was at path as it was. Shows
// the progress of a long export. Throws Exception naming the file when it cannot be written,
// EAbort when the person cancels.
void WriteXlsx(const TReportPages& pages, const std::string& path, const TPageSelection& chosen);
void WriteXlsx(const TReportPages& pages, const std::string& path);

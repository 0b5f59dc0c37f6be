#pragma once
// A report's detail rows written to a CSV file as a Brazilian spreadsheet opens it without asking:
// UTF-8 with a byte-order mark, ";" between fields, a comma before the decimals and no dots
// between thousands, dates as dd/mm/yyyy, a field quoted (RFC 4180) when it holds a ";", a quote
// or a line break, or when it is a text that reads as a number or a date (a code as "00001"), so
// that a spreadsheet told to take quoted fields as texts keeps it as it prints, and lines ended by
// CR LF. One header line: a column for each group, under the
// caption of its header's labels, holding the texts of its header's fields ("000001 Padaria"),
// then the report's columns under their headers.
#include <string>

#include "qr/PageSelection.h"
#include "qr/ReportPages.h"

// The detail rows of the chosen pages, through a temporary file beside
// path that becomes path once whole: a failed or cancelled export leaves what was at path as it
// was. Shows the progress of a long export. Throws Exception naming the file when it cannot be
// written, EAbort when the person cancels.
void WriteCsv(const TReportPages& pages, const std::string& path, const TPageSelection& chosen);
void WriteCsv(const TReportPages& pages, const std::string& path);

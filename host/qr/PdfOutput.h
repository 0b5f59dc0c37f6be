#pragma once
// Report pages written to a PDF file.
#include <QPageLayout>
#include <string>

#include "qr/PageSelection.h"
#include "qr/ReportPages.h"

// Writes the chosen pages into a temporary file beside path, renamed to
// path once every page is written: a failed or cancelled run leaves what was at path as it was.
// Shows the progress of a long run. Throws Exception naming the file when it cannot be written,
// EAbort when the person cancels.
void WritePdf(const TReportPages& pages, const std::string& path, const TPageSelection& chosen);
void WritePdf(const TReportPages& pages, const std::string& path);

// The PDF page the pages are written on: their size in points, turned when wider than tall.
QPageLayout PdfPageLayout(const TReportPages& pages);

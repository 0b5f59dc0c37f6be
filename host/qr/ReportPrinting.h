#pragma once
// Report pages sent through the print dialog.
#include "qr/ReportPages.h"

// Shows the print dialog over the pages and sends the pages chosen to the printer or, when the
// person chose to print to a file, to that file in the format chosen below it (PDF, XLSX, CSV).
// Throws Exception when the printer or the file cannot take them, EAbort when the person cancels a
// long run; returns quietly when the person closes the dialog.
void PrintPages(const TReportPages& pages);

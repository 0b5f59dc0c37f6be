#pragma once
// The rows of a report's table that the spreadsheet exports write.
#include <functional>

#include "qr/ReportPages.h"

// Calls write for each row of the table that printed on the pages first to last (counted from 1),
// in order, with its index among the table's rows, showing the progress of a long export, by the
// page reached, in a window of that title. Throws EAbort when the person cancels.
void ForEachExportedRow(const TReportPages& pages, int first, int last, const AnsiString& title,
                        const std::function<void(const TTableRow&, std::size_t)>& write);

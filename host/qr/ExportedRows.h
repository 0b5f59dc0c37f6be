#pragma once
// The rows of a report's table that the spreadsheet exports write.
#include <functional>

#include "qr/PageSelection.h"
#include "qr/ReportPages.h"

// Calls write for each row of the table that printed on the chosen pages, in order, showing the
// progress of a long export, by the page reached, in a window of that title; calls passed, when
// given, for each row of a page left out before the last chosen one, so that a writer can follow
// what those rows hold (the groups that a later row stands in). Throws EAbort when the person
// cancels.
void ForEachExportedRow(const TReportPages& pages, const TPageSelection& chosen,
                        const AnsiString& title, const std::function<void(const TTableRow&)>& write,
                        const std::function<void(const TTableRow&)>& passed = {});

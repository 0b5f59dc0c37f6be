#pragma once
// Lays out the pages of a report, and its table, from its definition and the open result of its
// query.
#include <functional>

#include "qr/ReportPages.h"

class TDataSet;
class TParams;
class TReportDefinition;
class TReportProgress;

// Walks the rows once from the first, placing the bands down the pages (a group header that
// repeats again below the column headers of each page its group goes on to) and their values in
// the table; the page count is filled in once the last page is laid out. Throws what an element
// throws for a row it cannot print (a field the result lacks), and EAbort when the person cancels
// through progress, which may be null.
// What an element prints, placed on the page with its band's top left corner at left, top: the
// layout's and the designer's texts alike.
TPageText PlacedText(const TReportElement& element, double left, double top, AnsiString text);

// Told between two pages while they are laid out: pages holds done pages, each whole but for the
// texts that wait for the page count. It may throw (EAbort) to stop the layout.
using TPagesLaidOut = std::function<void(const TReportPages& pages, int done)>;

TReportPages LayOutReport(const TReportDefinition& definition, TDataSet& rows,
                          const TParams& params, TDateTime printedAt, TReportProgress* progress,
                          const TPagesLaidOut& laidOut = {});

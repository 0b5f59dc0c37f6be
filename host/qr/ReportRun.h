#pragma once
// One run of a report: the report query built on the host's database, the screen's values taken
// through the event, the query opened and the pages laid out once.
#include <vector>

#include "db/FieldTypes.h"
#include "qr/ReportDesignerDialog.h"
#include "qr/ReportLayout.h"
#include "qr/ReportPages.h"

class TDataSet;
class TReportDefinition;

// Raises before with the report query's parameter collection and a flag that starts true, then
// runs the query with the values the collection holds and lays the pages out, in one busy window
// from the query to the last page once the run takes long. taken receives each parameter with the
// value the query took. Throws EAbort when the handler clears the flag or the person cancels,
// EDatabaseError with the engine's error when the query fails.
TReportPages RunReport(TReportDefinition& definition, const TBeforeGetQueryParamsEvent& before,
                       std::vector<TTakenParam>& taken);

// A column of the report query's result.
struct TQueryColumn {
  AnsiString name;
  TFieldType type;
};
// The same run, giving also the columns of the query's result. laidOut, when given, is told of the
// pages as they are laid out (LayOutReport) and shows them: from its first call on the busy
// window no longer shows (TReportProgress::ShowElsewhere).
TReportPages RunReport(TReportDefinition& definition, const TBeforeGetQueryParamsEvent& before,
                       std::vector<TTakenParam>& taken, std::vector<TQueryColumn>& columns,
                       const TPagesLaidOut& laidOut = {});
// The columns of the report query's result, without running it: raises before and has the
// engine prepare and describe the query (TADOIBQuery::OpenColumns). Throws as OpenReportQuery.
std::vector<TQueryColumn> DescribeReportQuery(TReportDefinition& definition,
                                              const TBeforeGetQueryParamsEvent& before,
                                              std::vector<TTakenParam>& taken);
// The columns of an open dataset's result, as its fields name and type them.
std::vector<TQueryColumn> ColumnsOf(const TDataSet& rows);
// The first half of a run: raises before and opens the report query, which stays open.
void OpenReportQuery(TReportDefinition& definition, const TBeforeGetQueryParamsEvent& before,
                     std::vector<TTakenParam>& taken);

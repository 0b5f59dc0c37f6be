/*
 * Takes a report from its definition to laid out pages. Every entry point goes through
 * PrepareQuery, which closes the query, binds it to the host's database, lets the handler set the
 * parameters and records what they hold. The query is then only described, left open for the
 * caller, or read forward into LayOutReport. The definition owns the one query used, so a new run
 * on it ends the reading of the run before.
 */
#include "qr/ReportRun.h"

#include <ctime>

#include "db/DataSet.h"
#include "db/Fields.h"
#include "lib/DataModule.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportLayout.h"
#include "qr/ReportProgress.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
TDateTime Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const TDateTime day =
      TDateTime::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // The time is the fraction of a day: 18:00:00 is 64800 seconds, which adds 0.75 to the date.
  return TDateTime(day.Value() + seconds / 86400.0);
}

// The report query runs on the host's database, whatever the definition says.
void UseHostDatabase(TADOIBQuery& query) {
  if (!dtmDBGeral) throw EDatabaseError(AnsiString::FromUtf8("Nenhum banco de dados está aberto."));
  query.SetADOConnection(dtmDBGeral->adcGeral);
  query.SetDataBase(dtmDBGeral->dtbGeral);
  query.SetTransaction(dtmDBGeral->ibtGeral);
}
}  // namespace

namespace {
// Raises before and takes the values of the report query's parameters, the query on the host's
// database.
TADOIBQuery& PrepareQuery(TReportDefinition& definition, const TBeforeGetQueryParamsEvent& before,
                          std::vector<TTakenParam>& taken) {
  TADOIBQuery& query = *definition.Query();
  query.Close();
  UseHostDatabase(query);
  TParams& params = *query.GetIBParams();
  bool proceed = true;
  if (before) before(&params, proceed);
  // A refusal leaves before taken is cleared, so the caller's list stays as it was.
  if (!proceed) Abort();
  taken.clear();
  for (int i = 0; i < params.Count(); ++i) {
    taken.push_back({params.Items(i)->Name(), params.Items(i)->Value()});
  }
  query.SetBusyCaption(AnsiString::FromUtf8("Executando o relatório..."));
  return query;
}
}  // namespace

std::vector<TQueryColumn> ColumnsOf(const TDataSet& rows) {
  std::vector<TQueryColumn> columns;
  columns.reserve(static_cast<std::size_t>(rows.FieldCount()));
  for (int i = 0; i < rows.FieldCount(); ++i) {
    columns.push_back({rows.Fields(i)->FieldName(), rows.Fields(i)->DataType()});
  }
  return columns;
}

std::vector<TQueryColumn> DescribeReportQuery(TReportDefinition& definition,
                                              const TBeforeGetQueryParamsEvent& before,
                                              std::vector<TTakenParam>& taken) {
  TADOIBQuery& query = PrepareQuery(definition, before, taken);
  query.OpenColumns();
  // The names and types are copied out while the query is still open, as the fields are read from
  // its dataset.
  std::vector<TQueryColumn> columns = ColumnsOf(*query.Query());
  query.Close();
  return columns;
}

void OpenReportQuery(TReportDefinition& definition, const TBeforeGetQueryParamsEvent& before,
                     std::vector<TTakenParam>& taken) {
  PrepareQuery(definition, before, taken).Open();
}

TReportPages RunReport(TReportDefinition& definition, const TBeforeGetQueryParamsEvent& before,
                       std::vector<TTakenParam>& taken, std::vector<TQueryColumn>& columns,
                       const TPagesLaidOut& laidOut) {
  TADOIBQuery& query = PrepareQuery(definition, before, taken);
  // One busy window from the query to the last page laid out.
  TReportProgress progress(AnsiString::FromUtf8("Preparando o relatório"));
  // The rows are laid out as they are read; on every way out the query closes, which stops a
  // reading that has not ended.
  struct TClosing {
    // Declared after progress and so destroyed before it: the query closes while the busy run
    // still stands, also when the layout throws.
    TADOIBQuery& query;
    ~TClosing() { query.Close(); }
  } closing{query};
  query.OpenForward();
  TDataSet& rows = *query.Query();
  // Filled before the layout starts, so the caller's laidOut can already read the columns at its
  // first call.
  columns = ColumnsOf(rows);
  if (!laidOut) return LayOutReport(definition, rows, *query.GetIBParams(), Now(), &progress);
  bool shown = false;
  const TPagesLaidOut showing = [&](const TReportPages& pages, int done) {
    // Only the first call switches the progress over; each ShowElsewhere clears the event timer,
    // so repeating it would undo the 30 ms spacing of the events.
    if (!shown) progress.ShowElsewhere();
    shown = true;
    laidOut(pages, done);
  };
  return LayOutReport(definition, rows, *query.GetIBParams(), Now(), &progress, showing);
}

TReportPages RunReport(TReportDefinition& definition, const TBeforeGetQueryParamsEvent& before,
                       std::vector<TTakenParam>& taken) {
  std::vector<TQueryColumn> columns;
  return RunReport(definition, before, taken, columns);
}

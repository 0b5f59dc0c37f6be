/*
 * Walks the table's rows once and hands each to write or passed by its page, until one lies past
 * the last chosen page.
 */
#include "qr/ExportedRows.h"

#include "qr/ReportProgress.h"

void ForEachExportedRow(const TReportPages& pages, const TPageSelection& chosen,
                        const AnsiString& title, const std::function<void(const TTableRow&)>& write,
                        const std::function<void(const TTableRow&)>& passed) {
  TReportProgress progress(title);
  int page = 0;
  int done = 0;
  bool taken = false;
  pages.table.rows.ForEach([&](const TTableRow& row) {
    if (row.page > chosen.Last()) return false;
    if (row.page != page) {
      page = row.page;
      // Looked up once as a page begins, not for each row, which counts on the rows coming in page
      // order.
      taken = chosen.Contains(page);
      if (taken) progress.Step(++done, chosen.Count());
    }
    if (taken) {
      write(row);
    } else if (passed) {
      passed(row);
    }
    return true;
  });
}

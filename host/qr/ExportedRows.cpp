#include "qr/ExportedRows.h"

#include "qr/ReportProgress.h"

void ForEachExportedRow(const TReportPages& pages, int first, int last, const AnsiString& title,
                        const std::function<void(const TTableRow&, std::size_t)>& write) {
  TReportProgress progress(title);
  int page = 0;
  std::size_t index = 0;
  pages.table.rows.ForEach([&](const TTableRow& row) {
    const std::size_t at = index++;
    if (row.page < first) return true;
    if (row.page > last) return false;
    if (row.page != page) {
      page = row.page;
      progress.Step(page - first + 1, last - first + 1);
    }
    write(row, at);
    return true;
  });
}

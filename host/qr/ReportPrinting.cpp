#include "qr/ReportPrinting.h"

#include <stdexcept>

#include "rtl/Exceptions.h"
#include "rtl/LibraryOnUse.h"

void PrintPages(const TReportPages& pages) {
  // Qt PrintSupport comes with the module, on the first print; a start maps neither.
  static TLibraryOnUse printing("libhost_qr_print.so", "de impressão");
  using TPrint = void (*)(const TReportPages&);
  TPrint print = nullptr;
  try {
    print = reinterpret_cast<TPrint>(printing.Function("PrintReportPages"));
  } catch (const std::runtime_error& e) {
    throw Exception(AnsiString::FromUtf8(e.what()));
  }
  print(pages);
}

#pragma once
// The progress of a long report run: a window with the page reached, a bar and a cancel button,
// shown once the run passes kManyPages pages. A short run shows nothing.
#include <memory>

#include "rtl/AnsiString.h"

class TReportProgress {
 public:
  // title names the step, as "Gerando o PDF".
  explicit TReportProgress(const AnsiString& title);
  ~TReportProgress();
  TReportProgress(const TReportProgress&) = delete;
  TReportProgress& operator=(const TReportProgress&) = delete;

  // One more page done, of total (0 while the total is not known). Throws EAbort once the person
  // has cancelled, so the run stops at the next page.
  void Step(int done, int total);

  static constexpr int kManyPages = 20;

 private:
  struct TWindow;
  AnsiString title_;
  std::unique_ptr<TWindow> window_;
};

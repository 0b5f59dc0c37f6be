#pragma once
// The progress of a long report run, in the busy window of the action it belongs to (BusyRun.h):
// the step, the page reached, a bar and Cancelar, shown once the run passes kManyPages pages, or
// at once when the window already shows (the report's query took long). A short run shows
// nothing.
#include <QElapsedTimer>
#include <functional>
#include <optional>

#include "db/BusyRun.h"
#include "rtl/AnsiString.h"

class TReportProgress {
 public:
  // title names the step, as "Gerando o PDF"; it is the busy window's title when the progress
  // starts an action of its own, and the window's caption in every case.
  explicit TReportProgress(const AnsiString& title);
  ~TReportProgress();
  TReportProgress(const TReportProgress&) = delete;
  TReportProgress& operator=(const TReportProgress&) = delete;

  // One more page done, of total (0 while the total is not known). Throws EAbort once the person
  // has cancelled, so the run stops at the next page.
  void Step(int done, int total);

  // The run's pages show in a window of their own from now on (a preview): the busy window hides
  // and shows no more, and the steps go on serving events, every 30 ms, and Cancelar's state.
  void ShowElsewhere();

  static constexpr int kManyPages = 20;

  // Told every step of every run, whether a window shows it or not: the progress of a run that
  // no window shows (an unattended export's, on its terminal). An empty observer ends it.
  using TObserver = std::function<void(const AnsiString& title, int done, int total)>;
  static void Observe(TObserver observer);

 private:
  AnsiString title_;
  std::optional<TBusyRun> own_;  // when no action runs around this one
  TBusyRun* run_;
  QElapsedTimer sinceEvents_;
  bool elsewhere_ = false;
};

#pragma once
// The preview of a report run: its pages with navigation (buttons, a page-number entry, Home, End,
// Page Up, Page Down), zoom (a box of percentages, the page's width and the whole page, − and +,
// Ctrl++ and Ctrl+−; the last zoom is kept for the next preview), text search with the text found
// marked, printing (Ctrl+P) and export to PDF, XLSX and CSV. A preview may open while its run
// still lays the pages out: they show as they come, and printing, export and search wait for the
// whole report.
#include <QDialog>
#include <functional>

#include "qr/PageSearch.h"
#include "qr/ReportExport.h"
#include "qr/ReportPages.h"

enum class TPreviewAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TPageView;

class TPreviewWindow : public QDialog {
 public:
  TPreviewWindow(TReportPages pages, QWidget* parent);
  // A preview of a run that has laid no page out yet; it shows once the first page is done.
  explicit TPreviewWindow(QWidget* parent);

  // Shows the done pages of a run that goes on, the window itself the first time (modal): the
  // page count reads as known so far ("Página 1 de 37..."). Throws EAbort once the person has
  // closed the window, which stops the run.
  void ShowLaidOut(const TReportPages& pages, int done);
  // The whole report in place of the pages shown so far, the page in view kept: the texts that
  // waited for the page count show, the count is whole, and printing, export and search work.
  // What waited for it (WhenWhole) runs from the window's event loop.
  void ShowWhole(TReportPages pages);
  // Runs act once the whole report is in, at once when it is.
  void WhenWhole(std::function<void()> act);
  // Whether the person closed the window.
  bool Closed() const { return closed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TFit { fNone, fPageWidth, fWholePage };

  TReportPages pages_;
  bool whole_ = false;
  bool closed_ = false;
  std::vector<std::function<void()>> whenWhole_;
  std::vector<QWidget*> wholeOnly_;  // what works on the whole report alone
  TPageView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QPushButton* first_ = nullptr;
  QPushButton* prior_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* last_ = nullptr;
  QSpinBox* pageEntry_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QLineEdit* search_ = nullptr;
  QLabel* found_ = nullptr;
  TFit fit_ = TFit::fNone;
  std::vector<TTextHit> hits_;
  QString searched_;
  int hit_ = -1;

  void MakeToolbar();
  // The page label as wide as the count's digits need, and what works on the whole report
  // enabled when it is in.
  void ShowState();
  void MakeButtons();
  // The keys of kPreviewKeys, each doing its action.
  void MakeShortcuts();
  void Act(TPreviewAction action);
  // Asks for a file of that kind and writes every page to it.
  void Export(const TExportKind& kind);
  void GoTo(int index);
  void ZoomBy(double factor);
  void ZoomTo(double zoom, TFit fit);
  // The zoom that the box holds, as chosen or typed.
  void TakeZoomBox();
  void ShowZoom();
  // The next or the previous place of the searched text, from the page shown.
  void Find(int direction);
  void MarkHit();
};

// Shows the pages in a modal preview until the person closes it.
void ShowPreview(TReportPages pages);
// Runs run, which lays a report's pages out telling laidOut of them (TPagesLaidOut), with a modal
// preview that shows the pages as they come, and then the whole report until the person closes
// it. Closing the preview while the run goes on stops the run (EAbort from laidOut) with no
// message.
void ShowPreviewWhileRunning(
    const std::function<TReportPages(const std::function<void(const TReportPages&, int)>&)>& run);

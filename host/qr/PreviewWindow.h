#pragma once
// The preview of a report run: its pages with navigation (buttons, a page-number entry, Home, End,
// Page Up, Page Down), zoom (a box of percentages, the page's width and the whole page, − and +,
// Ctrl++ and Ctrl+−; the last zoom is kept for the next preview), text search with the text found
// marked, printing (Ctrl+P) and export to PDF, XLSX and CSV.
#include <QDialog>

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TFit { fNone, fPageWidth, fWholePage };

  TReportPages pages_;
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

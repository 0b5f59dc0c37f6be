#pragma once
// The preview of a report run: its pages with navigation and zoom, printing and export to PDF.
#include <QDialog>

#include "qr/ReportPages.h"

class QLabel;
class QScrollArea;
class TPageView;

class TPreviewWindow : public QDialog {
 public:
  TPreviewWindow(TReportPages pages, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TReportPages pages_;
  TPageView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* pageLabel_ = nullptr;

  // Asks for a PDF file and writes every page to it.
  void ExportPdf();
  void GoTo(int index);
  void ZoomBy(double factor);
  void ZoomToWholePage();
};

// Shows the pages in a modal preview until the person closes it.
void ShowPreview(TReportPages pages);

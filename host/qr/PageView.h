#pragma once
// A widget that shows one laid-out page at a zoom, as the paper would look.
#include <QWidget>

struct TReportPages;

class TPageView : public QWidget {
 public:
  explicit TPageView(QWidget* parent);

  // The pages stay the caller's; null shows nothing.
  void SetPages(const TReportPages* pages);
  // Counted from 0, kept within the pages.
  int PageIndex() const { return index_; }
  void SetPageIndex(int index);
  int PageCount() const;
  // 1 shows the page at its printed size.
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  // The zoom at which the whole page fits in that many pixels.
  double ZoomToFit(const QSize& room) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TReportPages* pages_ = nullptr;
  int index_ = 0;
  double zoom_ = 1;

  double PixelsPerPoint() const;
};

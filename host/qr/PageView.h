#pragma once
// A widget that shows one laid-out page at a zoom, as the paper would look, with a part of a page
// marked (a text found).
#include <QRectF>
#include <QWidget>

struct TReportPages;

class TPageView : public QWidget {
 public:
  explicit TPageView(QWidget* parent);

  // The pages stay the caller's; null shows nothing. shown: how many of them, from the first, may
  // show while the later ones are still being laid out; -1 for all.
  void SetPages(const TReportPages* pages, int shown = -1);
  // The pages that may show grew to shown, or to all with -1; the page in view stays.
  void SetShown(int shown);
  // Counted from 0, kept within the pages.
  int PageIndex() const { return index_; }
  void SetPageIndex(int index);
  int PageCount() const;
  // 1 shows the page at its printed size.
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  // The zoom at which the whole page fits in that many pixels, and at which its width does.
  double ZoomToFit(const QSize& room) const;
  double ZoomToWidth(const QSize& room) const;
  static constexpr double kMinZoom = 0.25;
  static constexpr double kMaxZoom = 4;

  // Marks that part of a page, in its points, shown while that page is; an empty box marks none.
  void SetMark(int index, const QRectF& box);
  // Where a point of the page is in the widget.
  QPointF WidgetPoint(const QPointF& pagePoint) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TReportPages* pages_ = nullptr;
  int shown_ = -1;
  int index_ = 0;
  double zoom_ = 1;
  int markIndex_ = -1;
  QRectF mark_;

  double PixelsPerPoint() const;
};

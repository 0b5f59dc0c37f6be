#pragma once
// The page of the designer: the definition's bands stacked on an A4 page at a zoom, with rulers,
// its elements drawn by the code that prints them. A click selects (Shift adds), a drag on the
// paper selects what its rectangle touches; the mouse moves the selection (into another band when
// let go over one), resizes an element by its handles and a band by its bottom edge, snapping to a
// grid and to other elements' edges; the arrow keys move the selection (Shift: by one point). A
// field of the query dropped on a band becomes an element of it.
#include <QWidget>
#include <functional>
#include <optional>

#include "qr/designer/DesignEdits.h"
#include "qr/designer/DesignPage.h"

class TDesignerModel;

class TDesignView : public QWidget {
 public:
  TDesignView(TDesignerModel& model, QWidget* parent);

  // The page again after the definition changed; the selection keeps what is still there.
  void Refresh();
  // The points the charts drew in the last try-out, which the page's charts draw.
  void SetTriedCharts(TTriedCharts tried);
  // The selected elements, or one band; none selects the report.
  const TNames& Selection() const { return selection_; }
  void Select(const TNames& names);
  // The band that the selection is in or is, the detail band when nothing is selected.
  AnsiString CurrentBand() const;
  std::function<void()> OnSelectionChanged;

  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  // Rulers in millimetres, or else in points.
  void SetMillimetres(bool millimetres);
  void SetGrid(bool snap) { snap_ = snap; }
  static constexpr int kGrid = 5;  // points

  // Where a point of the page is in the widget, and the other way round.
  QPointF WidgetPoint(const QPointF& pagePoint) const;
  QPointF PagePoint(const QPointF& widgetPoint) const;
  // An element's box in the widget; empty when there is none of that name.
  QRectF WidgetBox(const AnsiString& name) const;
  // The page as it draws it.
  const TDesignPage& Design() const { return design_; }

  // The type of data that the field list drags: the field's name, a line break, "1" for a number.
  static const char* const kFieldMime;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  enum class TMode { tmNone, tmMove, tmResize, tmBand, tmRubber };
  TDesignerModel& model_;
  TDesignPage design_;
  TTriedCharts tried_;
  TNames selection_;
  double zoom_ = 1.25;
  bool millimetres_ = true;
  bool snap_ = true;
  TMode mode_ = TMode::tmNone;
  QPointF pressed_;     // in the page's points
  QPointF dragged_;     // where the mouse is now
  AnsiString grabbed_;  // the element or band the mouse holds
  int handle_ = -1;     // which handle of the grabbed element, 0 top left and clockwise
  QPointF offset_;      // the move or resize so far, snapped
  TBounds resized_;

  double Scale() const;
  const TReportElement* ElementAt(const QPointF& point) const;
  int HandleAt(const QPointF& widgetPoint, AnsiString& element) const;
  const TDesignedBand* BandEdgeAt(const QPointF& point) const;
  QPointF SnappedMove(const QPointF& raw) const;
  TBounds ResizedBounds(const QPointF& raw) const;
  void FinishDrag(bool shift);
  // The selection moved by the drag's offset; into the band it was let go over, when another.
  void MoveSelection();
  void PaintRulers(QPainter& painter) const;
  void Run(const std::function<void()>& edit);
};

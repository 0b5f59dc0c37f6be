/*
 * Shows the page that DesignPage lays out and turns the mouse, the keyboard and dropped fields
 * into edits of the model. Refresh rebuilds design_ from the definition; painting and hit tests
 * read it, so it must be rebuilt after a change. A press chooses the mode and the grabbed object,
 * moves update only the preview, and FinishDrag then edits the definition or, for a rubber band,
 * the selection. The layout stays in points, which Scale, WidgetPoint and PagePoint relate to
 * pixels. Selected objects are held by name and looked up when needed.
 */
#include "qr/designer/DesignView.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "qr/PageRenderer.h"
#include "qr/ReportDefinition.h"
#include "qr/designer/DesignerModel.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"

namespace {
constexpr int kRuler = 22;         // pixels
constexpr int kBorder = 10;        // pixels around the paper
constexpr int kCaptionRoom = 240;  // pixels right of the paper, for the bands' names
constexpr int kHandle = 6;         // pixels
constexpr double kSnapPixels = 4;
const QColor kSelection(0, 90, 200);

QPointF Origin() {
  return QPointF(kRuler + kBorder, kRuler + kBorder);
}

// Rounds to the nearest multiple of the grid, or to a whole point without snapping, since the
// definition's coordinates are integers.
int Rounded(double value, bool snap) {
  const double step = snap ? TDesignView::kGrid : 1;
  return static_cast<int>(std::round(value / step) * step);
}

// The eight handles of a box, from the top left corner clockwise.
std::vector<QRectF> Handles(const QRectF& box) {
  // The order is a contract: HandleAt returns the index, and ResizedBounds reads from it which
  // edges move. 0 is the top left corner, 2 the top right, 4 the bottom right and 6 the bottom
  // left; the odd ones are the middles of the sides.
  const QPointF points[] = {box.topLeft(),     {box.center().x(), box.top()},
                            box.topRight(),    {box.right(), box.center().y()},
                            box.bottomRight(), {box.center().x(), box.bottom()},
                            box.bottomLeft(),  {box.left(), box.center().y()}};
  std::vector<QRectF> handles;
  for (const QPointF& p : points) {
    handles.emplace_back(p.x() - kHandle / 2.0, p.y() - kHandle / 2.0, kHandle, kHandle);
  }
  return handles;
}

// Compares with SameText, so names that differ only in case are the same object.
bool Holds(const TNames& names, const AnsiString& name) {
  return std::any_of(names.begin(), names.end(),
                     [&name](const AnsiString& n) { return SameText(n, name); });
}

// The nearest of the edges to one of the moving edges, within reach: how far to go.
std::optional<double> Nearest(const std::vector<double>& moving, const std::vector<double>& others,
                              double reach) {
  std::optional<double> best;
  for (double edge : moving) {
    for (double other : others) {
      const double shift = other - edge;
      // With moving edges 100 and 150, others 103 and 148 and a reach of 4, the shifts within
      // reach are 3 and -2, and -2 wins. On a tie the first one found stays.
      if (std::abs(shift) <= reach && (!best || std::abs(shift) < std::abs(*best))) best = shift;
    }
  }
  return best;
}
}  // namespace

const char* const TDesignView::kFieldMime = "application/x-backoffice-field";

TDesignView::TDesignView(TDesignerModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("qrDesignView");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  setAcceptDrops(true);
  Refresh();
}

double TDesignView::Scale() const {
  // Pixels for one point, a point being 1/72 inch: at 96 dpi and zoom 1 this is 1.33.
  return zoom_ * logicalDpiX() / 72.0;
}

QPointF TDesignView::WidgetPoint(const QPointF& pagePoint) const {
  return Origin() + pagePoint * Scale();
}

QPointF TDesignView::PagePoint(const QPointF& widgetPoint) const {
  return (widgetPoint - Origin()) / Scale();
}

QRectF TDesignView::WidgetBox(const AnsiString& name) const {
  const auto* element =
      dynamic_cast<const TReportElement*>(model_.Definition().FindComponent(name));
  // A band or an unknown name gives a null box. HandleAt and paintEvent count on this to pass over
  // selected bands, which have no handles.
  if (!element) return {};
  const QRectF box = design_.BoxOf(*element);
  return QRectF(WidgetPoint(box.topLeft()), WidgetPoint(box.bottomRight()));
}

QSize TDesignView::sizeHint() const {
  const double scale = Scale();
  // The ruler takes room only at the left and the top, the border on both sides, and the captions
  // only at the right. adjustSize reads this size, so a change of zoom or page size must call it.
  return QSize(static_cast<int>(design_.width * scale) + kRuler + 2 * kBorder + kCaptionRoom,
               static_cast<int>(design_.height * scale) + kRuler + 2 * kBorder);
}

void TDesignView::SetZoom(double zoom) {
  // The lower limit also keeps Scale above zero, and PagePoint divides by it.
  zoom_ = std::clamp(zoom, 0.25, 4.0);
  adjustSize();
  update();
}

void TDesignView::SetMillimetres(bool millimetres) {
  // Only the rulers use this unit, so a repaint is enough and the layout stays as it is.
  millimetres_ = millimetres;
  update();
}

void TDesignView::SetTriedCharts(TTriedCharts tried) {
  tried_ = std::move(tried);
  // The points of the charts are part of the laid out page, so a repaint alone would still show
  // the old ones.
  Refresh();
}

void TDesignView::Refresh() {
  // design_ points at the definition's bands, so it is replaced before anything is painted or hit
  // again.
  design_ = DesignPage(model_.Definition(), tried_);
  TNames kept;
  for (const AnsiString& name : selection_) {
    if (model_.Definition().FindComponent(name)) kept.push_back(name);
  }
  // kept only ever loses names, so comparing the sizes is enough to see a change. Listeners are
  // not called when the selection survives whole.
  const bool changed = kept.size() != selection_.size();
  selection_ = std::move(kept);
  adjustSize();
  update();
  if (changed && OnSelectionChanged) OnSelectionChanged();
}

void TDesignView::Select(const TNames& names) {
  selection_.clear();
  for (const AnsiString& name : names) {
    // Names the definition does not have are dropped, and the others are stored as the component
    // spells them. Unlike Refresh, this calls the listener even when the selection stays the same.
    if (const TComponent* c = model_.Definition().FindComponent(name))
      selection_.push_back(c->Name());
  }
  update();
  if (OnSelectionChanged) OnSelectionChanged();
}

AnsiString TDesignView::CurrentBand() const {
  // The first selected name that is found as a band or an element decides. With none the detail
  // band is taken, and an empty name means there is no detail either.
  for (const AnsiString& name : selection_) {
    const TComponent* c = model_.Definition().FindComponent(name);
    if (const auto* band = dynamic_cast<const TReportBand*>(c)) return band->Name();
    if (const auto* element = dynamic_cast<const TReportElement*>(c))
      return element->Band()->Name();
  }
  const TReportBand* detail = model_.Definition().BandOf(TBandType::rbDetail);
  return detail ? detail->Name() : AnsiString();
}

const TReportElement* TDesignView::ElementAt(const QPointF& point) const {
  for (const TDesignedBand& placed : design_.bands) {
    const auto& elements = placed.band->Elements();
    // Elements are tried from last to first, so where two of a band overlap, the later one is hit.
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (design_.BoxOf(**e).contains(point)) return *e;
    }
  }
  return nullptr;
}

int TDesignView::HandleAt(const QPointF& widgetPoint, AnsiString& element) const {
  for (const AnsiString& name : selection_) {
    const QRectF box = WidgetBox(name);
    if (box.isNull()) continue;
    const std::vector<QRectF> handles = Handles(box);
    for (std::size_t i = 0; i < handles.size(); ++i) {
      // The handle is grown by a pixel on each side, from 6 to 8 across, to be easier to hit.
      // element is set only when an index is returned.
      if (handles[i].adjusted(-1, -1, 1, 1).contains(widgetPoint)) {
        element = name;
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

const TDesignedBand* TDesignView::BandEdgeAt(const QPointF& point) const {
  // Three pixels on the screen whatever the zoom: at a scale of 1.5 that is 2 points.
  const double reach = 3 / Scale();
  for (const TDesignedBand& placed : design_.bands) {
    if (std::abs(point.y() - placed.box.bottom()) <= reach && point.x() >= placed.box.left() &&
        point.x() <= placed.box.right()) {
      return &placed;
    }
  }
  return nullptr;
}

QPointF TDesignView::SnappedMove(const QPointF& raw) const {
  const auto* grabbed =
      dynamic_cast<const TReportElement*>(model_.Definition().FindComponent(grabbed_));
  if (!grabbed) return {};
  const QRectF box = design_.BoxOf(*grabbed).translated(raw);
  std::vector<double> lefts, tops;
  for (const TDesignedBand& placed : design_.bands) {
    for (const TReportElement* other : placed.band->Elements()) {
      // Selected elements move together with the grabbed one, so their edges are no fixed guides.
      if (Holds(selection_, other->Name())) continue;
      const QRectF o = design_.BoxOf(*other);
      lefts.insert(lefts.end(), {o.left(), o.right()});
      // Left and right edges guide across all bands, which share the same left margin; tops and
      // bottoms guide only within the grabbed element's band.
      if (other->Band() == grabbed->Band()) tops.insert(tops.end(), {o.top(), o.bottom()});
    }
  }
  const double reach = kSnapPixels / Scale();
  const std::optional<double> x =
      snap_ ? Nearest({box.left(), box.right()}, lefts, reach) : std::nullopt;
  const std::optional<double> y =
      snap_ ? Nearest({box.top(), box.bottom()}, tops, reach) : std::nullopt;
  // A guide within reach wins over the grid. Without one the new position is rounded, not the
  // distance: on a grid of 5, an element at 13 dragged by 4 goes to 15, a move of 2, so it lands
  // on the grid.
  const double dx =
      x ? std::round(raw.x() + *x) : Rounded(grabbed->Left() + raw.x(), snap_) - grabbed->Left();
  const double dy =
      y ? std::round(raw.y() + *y) : Rounded(grabbed->Top() + raw.y(), snap_) - grabbed->Top();
  return QPointF(dx, dy);
}

TBounds TDesignView::ResizedBounds(const QPointF& raw) const {
  const auto* e = dynamic_cast<const TReportElement*>(model_.Definition().FindComponent(grabbed_));
  if (!e) return {};
  int left = e->Left(), top = e->Top();
  int right = left + e->Width(), bottom = top + e->Height();
  // The left edge follows handles 0, 6 and 7, the right one 2 to 4, the top one 0 to 2 and the
  // bottom one 4 to 6. A corner is in two of these ranges, a side in one, and the other edges stay
  // unrounded.
  if (handle_ == 0 || handle_ == 6 || handle_ == 7) left = Rounded(left + raw.x(), snap_);
  if (handle_ >= 2 && handle_ <= 4) right = Rounded(right + raw.x(), snap_);
  if (handle_ <= 2) top = Rounded(top + raw.y(), snap_);
  if (handle_ >= 4 && handle_ <= 6) bottom = Rounded(bottom + raw.y(), snap_);
  // A box stays at least 1 point wide and high when an edge is dragged past the opposite one: a
  // left edge pulled to 120 with the right at 100 gives left 99 and width 1.
  return {std::min(left, right - 1), std::min(top, bottom - 1), std::max(1, right - left),
          std::max(1, bottom - top)};
}

// The edits throw EReadError when the definition would not read after them; the view starts all of
// its edits through this one call to Dispatch.
void TDesignView::Run(const std::function<void()>& edit) {
  Dispatch(edit);
}

void TDesignView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const QPointF p = PagePoint(event->position());
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  pressed_ = dragged_ = p;
  offset_ = {};
  AnsiString element;
  // Handles are tried first, as they lie over elements and band edges; then the edges, then the
  // elements, and what is left starts a rubber band.
  handle_ = HandleAt(event->position(), element);
  if (handle_ >= 0) {
    mode_ = TMode::tmResize;
    grabbed_ = element;
    // paintEvent draws resized_ and FinishDrag writes it without asking whether the mouse moved,
    // so it must not keep the bounds of an earlier drag.
    resized_ = ResizedBounds({});
    return;
  }
  if (const TDesignedBand* edge = BandEdgeAt(p)) {
    mode_ = TMode::tmBand;
    grabbed_ = edge->band->Name();
    return;
  }
  TNames selection = selection_;
  const auto isBand = [this](const AnsiString& name) {
    return dynamic_cast<const TReportBand*>(model_.Definition().FindComponent(name)) != nullptr;
  };
  // Bands leave the selection before an element is clicked into it, so a drag that starts here
  // moves elements only.
  selection.erase(std::remove_if(selection.begin(), selection.end(), isBand), selection.end());
  if (const TReportElement* hit = ElementAt(p)) {
    // Pressing an element already selected keeps the whole selection, so several can be dragged
    // together. Shift adds an element or takes it out, and a plain press on another one selects it
    // alone.
    const bool held = Holds(selection, hit->Name());
    if (shift && held) {
      selection.erase(
          std::remove_if(selection.begin(), selection.end(),
                         [hit](const AnsiString& n) { return SameText(n, hit->Name()); }),
          selection.end());
    } else if (shift) {
      selection.push_back(hit->Name());
    } else if (!held) {
      selection = {hit->Name()};
    }
    // An element that shift has just taken out must not be dragged, so the press ends there.
    mode_ = Holds(selection, hit->Name()) ? TMode::tmMove : TMode::tmNone;
    grabbed_ = hit->Name();
    Select(selection);
    return;
  }
  mode_ = TMode::tmRubber;
  // With shift the selection stays, for FinishDrag to add to. Without it the band under the point
  // is selected at once, so a plain click selects a band and a click in the margin clears.
  if (!shift) {
    const TDesignedBand* band = design_.BandAt(p);
    Select(band ? TNames{band->band->Name()} : TNames{});
  }
}

void TDesignView::mouseMoveEvent(QMouseEvent* event) {
  if (mode_ == TMode::tmNone || !(event->buttons() & Qt::LeftButton)) return;
  dragged_ = PagePoint(event->position());
  const QPointF raw = dragged_ - pressed_;
  // raw is measured from the press and not from the last move, so rounding does not add up during
  // a drag.
  if (mode_ == TMode::tmMove) offset_ = SnappedMove(raw);
  if (mode_ == TMode::tmResize) resized_ = ResizedBounds(raw);
  if (mode_ == TMode::tmBand) offset_ = QPointF(0, Rounded(raw.y(), snap_));
  update();
}

void TDesignView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || mode_ == TMode::tmNone) return;
  // The rubber band's area reads dragged_, so it ends at the point of release.
  dragged_ = PagePoint(event->position());
  mouseMoveEvent(event);
  FinishDrag(event->modifiers() & Qt::ShiftModifier);
}

void TDesignView::MoveSelection() {
  const int dx = static_cast<int>(offset_.x()), dy = static_cast<int>(offset_.y());
  const auto* grabbed =
      dynamic_cast<const TReportElement*>(model_.Definition().FindComponent(grabbed_));
  // The centre of the grabbed element decides the target band for the whole selection. A drop
  // outside the bands counts as a move within the own band.
  const TDesignedBand* target =
      grabbed ? design_.BandAt(design_.BoxOf(*grabbed).translated(offset_).center()) : nullptr;
  if (!target || target->band == grabbed->Band()) {
    const TNames moved = selection_;
    Run([&] { MoveElements(model_, moved, dx, dy); });
    return;
  }
  // Dropped on another band: the selection goes into it, each element where it was let go.
  std::vector<std::pair<AnsiString, TBounds>> bounds;
  for (const AnsiString& name : selection_) {
    const auto* e = dynamic_cast<const TReportElement*>(model_.Definition().FindComponent(name));
    if (!e) continue;
    // Tops count from the band, so they are worked out over the page: an element at 110 on the
    // page, moved down 60 into a band that starts at 150, gets top 20. One that would start above
    // the band is put at 0. Left needs only dx, as the bands start at the same margin.
    const double top = design_.BoxOf(*e).top() + dy - target->box.top();
    bounds.push_back(
        {name, {e->Left() + dx, std::max(0, Rounded(top, snap_)), e->Width(), e->Height()}});
  }
  const AnsiString band = target->band->Name();
  Run([&] { MoveToBand(model_, bounds, band); });
}

void TDesignView::FinishDrag(bool shift) {
  // The mode is cleared before the edit runs, so a repaint or a mouse move that comes meanwhile
  // finds no drag under way.
  const TMode mode = std::exchange(mode_, TMode::tmNone);
  switch (mode) {
    case TMode::tmMove:
      if (!offset_.isNull()) MoveSelection();
      break;
    case TMode::tmResize:
      Run([&] { SetBounds(model_, {{grabbed_, resized_}}, QString::fromUtf8("Redimensionar")); });
      break;
    case TMode::tmBand:
      if (offset_.y() != 0) {
        const auto* band =
            dynamic_cast<const TReportBand*>(model_.Definition().FindComponent(grabbed_));
        const int height = std::max(0, band->Height() + static_cast<int>(offset_.y()));
        Run([&] { SetProperty(model_, {grabbed_}, "Height", IntegerValue(height)); });
      }
      break;
    case TMode::tmRubber: {
      const QRectF area = QRectF(pressed_, dragged_).normalized();
      // Under 3 pixels both ways it was a click, and what the press selected stands. A drag of 2
      // by 40 pixels still counts as an area.
      if (area.width() * Scale() < 3 && area.height() * Scale() < 3) break;
      TNames selection = shift ? selection_ : TNames{};
      for (const TDesignedBand& placed : design_.bands) {
        for (const TReportElement* e : placed.band->Elements()) {
          // Touching an element is enough to select it. The test with Holds keeps one already
          // selected with shift from being listed twice.
          if (area.intersects(design_.BoxOf(*e)) && !Holds(selection, e->Name())) {
            selection.push_back(e->Name());
          }
        }
      }
      Select(selection);
      break;
    }
    case TMode::tmNone:
      break;
  }
  // Cleared only now, since MoveSelection and the band's height read it above.
  offset_ = {};
  update();
}

void TDesignView::keyPressEvent(QKeyEvent* event) {
  // Arrow keys move by a grid step, or by one point with shift. The distance is added as it is, so
  // an element off the grid stays off it.
  const int step = event->modifiers() & Qt::ShiftModifier ? 1 : kGrid;
  int dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left:
      dx = -step;
      break;
    case Qt::Key_Right:
      dx = step;
      break;
    case Qt::Key_Up:
      dy = -step;
      break;
    case Qt::Key_Down:
      dy = step;
      break;
    case Qt::Key_Delete:
      if (!selection_.empty()) Run([this] { RemoveObjects(model_, selection_); });
      return;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  // Bands cannot be moved this way; with only a band selected no edit is run, and so no step for
  // undo is made.
  TNames elements;
  for (const AnsiString& name : selection_) {
    if (dynamic_cast<const TReportElement*>(model_.Definition().FindComponent(name))) {
      elements.push_back(name);
    }
  }
  if (!elements.empty()) Run([&] { MoveElements(model_, elements, dx, dy); });
}

void TDesignView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasFormat(kFieldMime)) event->acceptProposedAction();
}

void TDesignView::dragMoveEvent(QDragMoveEvent* event) {
  // The format was tested when the drag entered, so only the place matters here: a field can be
  // dropped on a band and nowhere else.
  if (design_.BandAt(PagePoint(event->position()))) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TDesignView::dropEvent(QDropEvent* event) {
  const QPointF p = PagePoint(event->position());
  const TDesignedBand* placed = design_.BandAt(p);
  if (!placed || !event->mimeData()->hasFormat(kFieldMime)) return;
  // The data is UTF-8 text of two lines, the field's name and "1" for a number. value() gives an
  // empty string for a line that is not there, so a name alone counts as no number.
  const QStringList dropped = QString::fromUtf8(event->mimeData()->data(kFieldMime)).split('\n');
  const AnsiString field(dropped.value(0).toStdString());
  const bool number = dropped.value(1) == "1";
  // placed points into design_, which Refresh replaces, so the edit gets the name and the place
  // worked out beforehand.
  const AnsiString band = placed->band->Name();
  const int left = std::max(0, Rounded(p.x() - placed->box.left(), snap_));
  const int top = std::max(0, Rounded(p.y() - placed->box.top(), snap_));
  event->acceptProposedAction();
  AnsiString added;
  Run([&] { added = AddFieldElement(model_, field, number, band, left, top); });
  // The name stays empty when the edit did not come to return one, and then the selection is left
  // alone.
  if (!added.IsEmpty()) Select({added});
}

void TDesignView::PaintRulers(QPainter& painter) const {
  const double unit = millimetres_ ? 72 / 25.4 : 1;  // points
  const int minor = millimetres_ ? 1 : 10, major = millimetres_ ? 10 : 50;
  const double scale = Scale();
  painter.fillRect(QRectF(0, 0, width(), kRuler), QColor(238, 238, 238));
  painter.fillRect(QRectF(0, 0, kRuler, height()), QColor(238, 238, 238));
  painter.setPen(QColor(90, 90, 90));
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);
  // Ticks are counted in whole units and multiplied, so they do not drift and the remainders work.
  // In millimetres, 20 gets a line of 10 pixels and its number, 25 one of 6 and 23 one of 3.
  for (int n = 0; n * unit <= design_.width; n += minor) {
    const double x = Origin().x() + n * unit * scale;
    const int length = n % major == 0 ? 10 : (n % (major / 2) == 0 ? 6 : 3);
    painter.drawLine(QPointF(x, kRuler - length), QPointF(x, kRuler));
    if (n % major == 0) painter.drawText(QPointF(x + 2, 10), QString::number(n));
  }
  for (int n = 0; n * unit <= design_.height; n += minor) {
    const double y = Origin().y() + n * unit * scale;
    const int length = n % major == 0 ? 10 : (n % (major / 2) == 0 ? 6 : 3);
    painter.drawLine(QPointF(kRuler - length, y), QPointF(kRuler, y));
    if (n % major == 0) painter.drawText(QPointF(1, y + 10), QString::number(n));
  }
  painter.drawText(QPointF(2, kRuler - 2), millimetres_ ? "mm" : "pt");
}

void TDesignView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().dark());
  PaintRulers(painter);
  const double scale = Scale();
  const QRectF paper(Origin(), QSizeF(design_.width, design_.height) * scale);
  painter.fillRect(paper, Qt::white);
  // The bands' names right of the paper, each beside its band.
  QFont captionFont = font();
  captionFont.setPixelSize(10);
  painter.setFont(captionFont);
  for (const TDesignedBand& placed : design_.bands) {
    const QRectF box(WidgetPoint(placed.box.topLeft()), WidgetPoint(placed.box.bottomRight()));
    const bool selected = Holds(selection_, placed.band->Name());
    // The tint goes down before the page is painted, so the elements stay visible on top of it.
    if (selected) painter.fillRect(box, QColor(220, 232, 250));
    painter.setPen(QPen(QColor(150, 150, 150), 0, Qt::DashLine));
    painter.drawLine(QPointF(paper.left(), box.bottom()), QPointF(paper.right(), box.bottom()));
    painter.setPen(selected ? kSelection : palette().brightText().color());
    // One line beside the band's top, shortened to the room there is.
    const QString caption = painter.fontMetrics().elidedText(ToQString(BandCaption(*placed.band)),
                                                             Qt::ElideRight, kCaptionRoom - 10);
    painter.drawText(QPointF(paper.right() + 6, box.top() + painter.fontMetrics().ascent() + 1),
                     caption);
  }
  painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
  painter.drawRect(
      QRectF(WidgetPoint({design_.margin, design_.margin}),
             WidgetPoint({design_.width - design_.margin, design_.height - design_.margin})));
  // The elements as they print: the same painting code as the pages.
  painter.save();
  // PaintPage draws in points, so the painter is moved and scaled for it alone. restore() brings
  // back pixels, which WidgetBox and the frames and handles below are given in.
  painter.translate(Origin());
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintPage(painter, design_.page);
  painter.restore();
  painter.setPen(QPen(QColor(190, 190, 190), 0, Qt::DotLine));
  for (const TDesignedBand& placed : design_.bands) {
    for (const TReportElement* e : placed.band->Elements()) {
      if (!Holds(selection_, e->Name())) painter.drawRect(WidgetBox(e->Name()));
    }
  }
  for (const AnsiString& name : selection_) {
    const QRectF box = WidgetBox(name);
    if (box.isNull()) continue;
    painter.setPen(QPen(kSelection, 0));
    painter.drawRect(box);
    if (mode_ == TMode::tmMove && !offset_.isNull()) {
      painter.setPen(QPen(kSelection, 0, Qt::DashLine));
      // box is in pixels and offset_ in points, hence the scale.
      painter.drawRect(box.translated(offset_ * scale));
    }
    for (const QRectF& handle : Handles(box)) painter.fillRect(handle, kSelection);
  }
  if (mode_ == TMode::tmResize) {
    const auto* e =
        dynamic_cast<const TReportElement*>(model_.Definition().FindComponent(grabbed_));
    if (const TDesignedBand* placed = e ? design_.Placed(e->Band()) : nullptr) {
      // The resized bounds count from the band, so its corner is added to place them on the page.
      const QPointF corner = placed->box.topLeft() + QPointF(resized_.left, resized_.top);
      painter.setPen(QPen(kSelection, 0, Qt::DashLine));
      painter.drawRect(QRectF(WidgetPoint(corner),
                              WidgetPoint(corner + QPointF(resized_.width, resized_.height))));
    }
  }
  if (mode_ == TMode::tmBand) {
    const auto* band =
        dynamic_cast<const TReportBand*>(model_.Definition().FindComponent(grabbed_));
    // When the grabbed band is no longer found, band is null, no placed band matches it, and no
    // line is drawn.
    if (const TDesignedBand* placed = design_.Placed(band)) {
      const double y = WidgetPoint(placed->box.bottomLeft() + offset_).y();
      painter.setPen(QPen(kSelection, 0, Qt::DashLine));
      painter.drawLine(QPointF(paper.left(), y), QPointF(paper.right(), y));
    }
  }
  if (mode_ == TMode::tmRubber) {
    painter.setPen(QPen(kSelection, 0, Qt::DashLine));
    // The drag may run up or to the left, which gives a negative size until normalized() swaps the
    // edges.
    painter.drawRect(QRectF(WidgetPoint(pressed_), WidgetPoint(dragged_)).normalized());
  }
}

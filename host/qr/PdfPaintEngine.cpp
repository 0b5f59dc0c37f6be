/*
 * Turns a painter's calls into PDF operators, appended to the string that content_ points to,
 * which has to be set before anything is drawn. updateState only notes the pen, brush, transform,
 * clip and opacity; a drawing call then writes its shape between Open and Close with the state it
 * needs, so nothing carries over to the next shape. Paths, polygons and rectangles meet in Draw,
 * while images and texts write their own operators. Images and shadings become document objects at
 * once, and Resources lists the names by which the content calls them.
 */
#include "qr/PdfPaintEngine.h"

#include <QImage>
#include <QPixmap>
#include <QTextItem>
#include <climits>
#include <cmath>
#include <functional>

#include "qr/PdfDocument.h"
#include "qr/PdfSyntax.h"
#include "qr/PdfTexts.h"

namespace {
// What the engine draws itself; the painter draws the rest (conical gradients, pattern brushes,
// gradient pens) into an image that it gives the engine.
constexpr QPaintEngine::PaintEngineFeatures kFeatures =
    QPaintEngine::PrimitiveTransform | QPaintEngine::PatternTransform |
    QPaintEngine::PixmapTransform | QPaintEngine::PainterPaths | QPaintEngine::Antialiasing |
    QPaintEngine::AlphaBlend | QPaintEngine::ConstantOpacity | QPaintEngine::LinearGradientFill |
    QPaintEngine::RadialGradientFill | QPaintEngine::ObjectBoundingModeGradients;

void AppendPoint(std::string& out, const QPointF& point) {
  AppendNumber(out, point.x());
  out += ' ';
  AppendNumber(out, point.y());
  out += ' ';
}

void AppendMatrix(std::string& out, const QTransform& t) {
  // PDF and QTransform both multiply a point as a row from the left, so the six numbers go over in
  // this order without transposing.
  for (const double value : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) {
    AppendNumber(out, value);
    out += ' ';
  }
  out += "cm\n";
}

std::string Reference(int object) {
  std::string text;
  AppendInteger(text, object);
  return text + " 0 R";
}
}  // namespace

TPdfPaintEngine::TPdfPaintEngine(TPdfDocument& document, TPdfTexts& texts)
    : QPaintEngine(kFeatures), document_(document), texts_(texts) {}

// Puts the noted state back to a painter's defaults. The resources gathered so far and their
// counters stay, so names already given out are not used again.
bool TPdfPaintEngine::begin(QPaintDevice* device) {
  device_ = device;
  pen_ = QPen();
  brush_ = QBrush();
  transform_ = QTransform();
  hasClip_ = clipped_ = false;
  opacity_ = 1;
  return true;
}

void TPdfPaintEngine::updateState(const QPaintEngineState& changed) {
  const QPaintEngine::DirtyFlags dirty = changed.state();
  if (dirty & DirtyPen) pen_ = changed.pen();
  if (dirty & DirtyBrush) brush_ = changed.brush();
  if (dirty & DirtyTransform) transform_ = changed.transform();
  if (dirty & DirtyOpacity) opacity_ = changed.opacity();
  // A clip comes in the painter's coordinates and is mapped at once, as a later transform must not
  // move it. The transform is taken over above first, so a clip that changes along with it is
  // mapped by the new one.
  if (dirty & (DirtyClipPath | DirtyClipRegion)) {
    QPainterPath clip;
    if (dirty & DirtyClipPath) {
      clip = changed.clipPath();
    } else {
      clip.addRegion(changed.clipRegion());
    }
    clip = transform_.map(clip);
    switch (changed.clipOperation()) {
      case Qt::NoClip:
        hasClip_ = false;
        break;
      case Qt::ReplaceClip:
        clip_ = clip;
        hasClip_ = true;
        break;
      case Qt::IntersectClip:
        // Without a clip so far there is nothing to intersect with, and the given one becomes the
        // clip.
        clip_ = hasClip_ ? clip_.intersected(clip) : clip;
        hasClip_ = true;
        break;
    }
    clipped_ = hasClip_;
  }
  // Turning clipping off leaves clip_ and hasClip_ alone, so turning it on again brings the same
  // clip back.
  if (dirty & DirtyClipEnabled) clipped_ = hasClip_ && changed.isClipEnabled();
}

// Saves the graphics state, which Close restores; the two have to come in pairs. The clip is
// written before the matrix because clip_ is already mapped, and after the matrix it would be
// transformed twice.
void TPdfPaintEngine::Open() {
  *content_ += "q\n";
  if (clipped_) {
    AppendPath(clip_);
    *content_ += clip_.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
  }
  if (!transform_.isIdentity()) AppendMatrix(*content_, transform_);
}

void TPdfPaintEngine::Close() {
  *content_ += "Q\n";
}

// Writes the path's construction operators only; the caller adds the operator that paints it or
// clips with it.
void TPdfPaintEngine::AppendPath(const QPainterPath& path) {
  std::string& out = *content_;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& element = path.elementAt(i);
    switch (element.type) {
      case QPainterPath::MoveToElement:
        AppendPoint(out, element);
        out += "m\n";
        break;
      case QPainterPath::LineToElement:
        AppendPoint(out, element);
        out += "l\n";
        break;
      case QPainterPath::CurveToElement:
        // A curve is three elements in a row, two control points and the end, which make one
        // operator; the loop then steps over the last two.
        AppendPoint(out, element);
        AppendPoint(out, path.elementAt(i + 1));
        AppendPoint(out, path.elementAt(i + 2));
        out += "c\n";
        i += 2;
        break;
      case QPainterPath::CurveToDataElement:
        break;
    }
  }
}

// Capital RG sets the colour of outlines and small rg that of fills. Alpha isn't part of either
// and goes through AppendAlpha.
void TPdfPaintEngine::AppendColor(const QColor& color, bool stroke) {
  const QColor rgb = color.toRgb();
  for (const double value : {rgb.redF(), rgb.greenF(), rgb.blueF()}) {
    AppendNumber(*content_, value);
    *content_ += ' ';
  }
  *content_ += stroke ? "RG\n" : "rg\n";
}

// PDF sets alpha through a named graphics state, made once for each pair of values and reused. The
// pair is kept in thousandths, so values that differ by less share a state: a fill alpha of 0.5 at
// opacity 0.5 gives 250.
void TPdfPaintEngine::AppendAlpha(double stroke, double fill) {
  const std::pair<int, int> key(static_cast<int>(std::lround(stroke * opacity_ * 1000)),
                                static_cast<int>(std::lround(fill * opacity_ * 1000)));
  // Full alpha needs no operator, since Close has undone whatever an earlier shape set.
  if (key == std::make_pair(1000, 1000)) return;
  auto known = alphas_.find(key);
  if (known == alphas_.end()) {
    std::string name = "/GA";
    AppendInteger(name, static_cast<long long>(alphas_.size()) + 1);
    alphaResources_ += name + "<</CA ";
    AppendNumber(alphaResources_, key.first / 1000.0);
    alphaResources_ += "/ca ";
    AppendNumber(alphaResources_, key.second / 1000.0);
    alphaResources_ += ">>";
    known = alphas_.emplace(key, name).first;
  }
  *content_ += known->second + " gs\n";
}

void TPdfPaintEngine::AppendPen() {
  std::string& out = *content_;
  // A width of 0 is the thinnest line the output device can draw at any scale, which is what a
  // cosmetic pen asks for.
  const double width = pen_.isCosmetic() ? 0 : pen_.widthF();
  AppendNumber(out, width);
  out += " w ";
  out += pen_.capStyle() == Qt::FlatCap ? "0" : pen_.capStyle() == Qt::RoundCap ? "1" : "2";
  out += " J ";
  out += pen_.joinStyle() == Qt::RoundJoin ? "1" : pen_.joinStyle() == Qt::BevelJoin ? "2" : "0";
  out += " j ";
  // PDF allows no miter limit below 1.
  AppendNumber(out, std::max(1.0, pen_.miterLimit()));
  out += " M\n";
  if (pen_.style() != Qt::SolidLine) {
    // Pens measure dashes in pen widths and PDF in units of the page, so a dash of 4 with a pen 2
    // wide is 8 long. Taking at least 1 keeps a pen of width 0 from getting dashes of no length.
    const double unit = std::max(width, 1.0);
    out += '[';
    for (const double dash : pen_.dashPattern()) {
      AppendNumber(out, dash * unit);
      out += ' ';
    }
    out += "] ";
    AppendNumber(out, pen_.dashOffset() * unit);
    out += " d\n";
  }
  AppendColor(pen_.color(), true);
}

// Fills and outlines one shape with the current brush and pen. shape appends the path alone and
// may run twice, once as the clip of a gradient and once for the outline. A brush that is neither
// solid nor one of these gradients fills nothing.
void TPdfPaintEngine::Draw(const std::function<void()>& shape, bool evenOdd, const QRectF& bounds) {
  const bool stroke = pen_.style() != Qt::NoPen;
  if (brush_.gradient() != nullptr && brush_.style() != Qt::ConicalGradientPattern) {
    FillGradient(shape, evenOdd, bounds);
    if (!stroke) return;
    const QBrush brush = brush_;
    // The outline is drawn after the gradient so that it lies on top. With the brush off for that
    // call it can't come back to this branch; the brush is put back afterwards.
    brush_ = Qt::NoBrush;
    Draw(shape, evenOdd, bounds);
    brush_ = brush;
    return;
  }
  const bool fill = brush_.style() == Qt::SolidPattern;
  if (!stroke && !fill) return;
  Open();
  // A side that isn't drawn counts as opaque, so an opaque fill without an outline needs no
  // graphics state at full opacity.
  AppendAlpha(stroke ? pen_.color().alphaF() : 1, fill ? brush_.color().alphaF() : 1);
  if (stroke) AppendPen();
  if (fill) AppendColor(brush_.color(), false);
  // Colours and pen are set before the path, as PDF allows no such operators between a path's
  // construction and its painting.
  shape();
  *content_ += !fill ? "S\n" : !stroke ? (evenOdd ? "f*\n" : "f\n") : (evenOdd ? "B*\n" : "B\n");
  Close();
}

// Makes the function that gives the colour at each place from 0 to 1: one blend for two stops, or
// a stitching of blends for more. The stops are copied because missing ends are added, repeating
// the nearest colour; no stops at all give plain black.
std::string TPdfPaintEngine::GradientFunction(const QGradientStops& given) const {
  QGradientStops stops = given;
  if (stops.isEmpty()) stops = {{0, Qt::black}};
  if (stops.first().first > 0) stops.prepend({0, stops.first().second});
  if (stops.last().first < 1) stops.append({1, stops.last().second});
  const auto color = [](const QColor& stop) {
    const QColor rgb = stop.toRgb();
    std::string text = "[";
    for (const double value : {rgb.redF(), rgb.greenF(), rgb.blueF()}) {
      AppendNumber(text, value);
      text += ' ';
    }
    return text + "]";
  };
  const auto between = [&](qsizetype i) {
    return "<</FunctionType 2/Domain[0 1]/C0" + color(stops[i].second) + "/C1" +
           color(stops[i + 1].second) + "/N 1>>";
  };
  if (stops.size() == 2) return between(0);
  std::string functions, bounds, encode;
  for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
    functions += between(i);
    // Only the inner stops are bounds, since the domain gives the ends. Stops at 0, 0.3 and 1 make
    // two blends, the bound 0.3 and the encoding 0 1 0 1.
    if (i > 0) {
      AppendNumber(bounds, stops[i].first);
      bounds += ' ';
    }
    encode += "0 1 ";
  }
  return "<</FunctionType 3/Domain[0 1]/Functions[" + functions + "]/Bounds[" + bounds +
         "]/Encode[" + encode + "]>>";
}

void TPdfPaintEngine::FillGradient(const std::function<void()>& shape, bool evenOdd,
                                   const QRectF& bounds) {
  const QGradient& gradient = *brush_.gradient();
  std::string coordinates;
  const auto add = [&](std::initializer_list<double> values) {
    for (const double value : values) {
      AppendNumber(coordinates, value);
      coordinates += ' ';
    }
  };
  // Shading type 2 runs along a line, given by its two ends; type 3 runs between two circles, the
  // focal one first, each given by centre and radius.
  int kind = 2;
  if (gradient.type() == QGradient::LinearGradient) {
    const auto& linear = static_cast<const QLinearGradient&>(gradient);
    add({linear.start().x(), linear.start().y(), linear.finalStop().x(), linear.finalStop().y()});
  } else {
    const auto& radial = static_cast<const QRadialGradient&>(gradient);
    kind = 3;
    add({radial.focalPoint().x(), radial.focalPoint().y(), radial.focalRadius(),
         radial.center().x(), radial.center().y(), radial.radius()});
  }
  const int object = document_.NewObject();
  std::string dictionary = "<</ShadingType ";
  AppendInteger(dictionary, kind);
  // The object can be written in the middle of a page because the page's content is gathered
  // apart, in a string.
  document_.Write(object, dictionary + "/ColorSpace/DeviceRGB/Coords[" + coordinates +
                              "]/Function " + GradientFunction(gradient.stops()) +
                              "/Extend[true true]>>");
  std::string name = "/Sh";
  AppendInteger(name, ++shadingCount_);
  shadings_ += name + ' ' + Reference(object);

  // The gradient's coordinates: of the shape's bounds taken as a unit square, or of the painter.
  QTransform gradientToPainter = brush_.transform();
  if (gradient.coordinateMode() == QGradient::ObjectBoundingMode ||
      gradient.coordinateMode() == QGradient::ObjectMode) {
    // The unit square is laid over the bounds first and the brush's own transform follows. With
    // bounds at 10, 20 of size 100 by 50, the gradient's middle 0.5, 0.5 lands at 60, 45.
    gradientToPainter = QTransform(bounds.width(), 0, 0, bounds.height(), bounds.x(), bounds.y()) *
                        gradientToPainter;
  }
  Open();
  const QGradientStops& stops = gradient.stops();
  AppendAlpha(1, stops.isEmpty() ? 1 : stops.first().second.alphaF());
  // The shape becomes the clip and sh then paints all of it. The gradient's matrix has to come
  // after the clip, or it would distort the shape as well.
  shape();
  *content_ += evenOdd ? "W* n\n" : "W n\n";
  AppendMatrix(*content_, gradientToPainter);
  *content_ += name + " sh\n";
  Close();
}

void TPdfPaintEngine::drawPath(const QPainterPath& path) {
  Draw([&] { AppendPath(path); }, path.fillRule() == Qt::OddEvenFill, path.boundingRect());
}

void TPdfPaintEngine::drawRects(const QRectF* rects, int count) {
  // As rectangles, which a reader aligns to its pixels as the toolkit's writer's are.
  for (int i = 0; i < count; ++i) {
    // Rectangles are drawn one by one, so where two overlap both are painted. The lambda runs
    // before Draw returns, which is why it may refer to i.
    Draw(
        [&] {
          for (const double value :
               {rects[i].x(), rects[i].y(), rects[i].width(), rects[i].height()}) {
            AppendNumber(*content_, value);
            *content_ += ' ';
          }
          *content_ += "re\n";
        },
        false, rects[i]);
  }
}

void TPdfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
  // A single point makes no line and no area.
  if (count < 2) return;
  QPainterPath path(points[0]);
  for (int i = 1; i < count; ++i) path.lineTo(points[i]);
  if (mode == PolylineMode) {
    // A polyline has no inside, so the brush is off while its path is drawn and is then put back;
    // the path also stays open.
    const QBrush brush = brush_;
    brush_ = Qt::NoBrush;
    drawPath(path);
    brush_ = brush;
    return;
  }
  path.closeSubpath();
  // Only OddEvenMode leaves holes where the shape crosses itself; the other closed modes fill by
  // winding.
  path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
  drawPath(path);
}

void TPdfPaintEngine::drawPixmap(const QRectF& box, const QPixmap& pixmap, const QRectF& part) {
  drawImage(box, pixmap.toImage(), part, Qt::AutoColor);
}

void TPdfPaintEngine::drawImage(const QRectF& box, const QImage& image, const QRectF& part,
                                Qt::ImageConversionFlags /*flags*/) {
  // Widens the part to whole pixels: from 0.5 to 10.5 it takes pixels 0 to 10. An empty result or
  // box draws nothing and makes no object.
  const QImage shown = image.copy(part.toAlignedRect());
  if (shown.isNull() || box.isEmpty()) return;
  const bool alpha = shown.hasAlphaChannel();
  const QImage rgb = shown.convertToFormat(QImage::Format_RGB888);
  std::string pixels;
  pixels.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height() * 3);
  // An image's lines are padded to four bytes and PDF wants them without a gap, so they are copied
  // one at a time: 5 pixels take 15 bytes of a line of 16.
  for (int y = 0; y < rgb.height(); ++y) {
    pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                  static_cast<std::size_t>(rgb.width()) * 3);
  }
  std::string size = "/Width ";
  AppendInteger(size, rgb.width());
  size += "/Height ";
  AppendInteger(size, rgb.height());
  size += "/BitsPerComponent 8";
  std::string entries = "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceRGB";
  // PDF keeps transparency apart from colour, so the alpha values become a grey image of the same
  // size, which the colour image names as its soft mask.
  if (alpha) {
    const QImage mask = shown.convertToFormat(QImage::Format_Alpha8);
    std::string alphas;
    for (int y = 0; y < mask.height(); ++y) {
      alphas.append(reinterpret_cast<const char*>(mask.constScanLine(y)),
                    static_cast<std::size_t>(mask.width()));
    }
    const int maskObject = document_.NewObject();
    document_.WriteStream(maskObject,
                          "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceGray", alphas);
    entries += "/SMask " + Reference(maskObject);
  }
  const int object = document_.NewObject();
  document_.WriteStream(object, entries, pixels);
  std::string name = "/Im";
  AppendInteger(name, ++imageCount_);
  images_ += name + ' ' + Reference(object);

  Open();
  AppendAlpha(1, 1);
  // PDF draws an image in a unit square with its first row at y = 1. Here y grows downwards, so
  // the negative height puts that row at the top: a box at 10, 20 of size 100 by 50 takes 0, 1 to
  // 10, 20.
  AppendMatrix(*content_, QTransform(box.width(), 0, 0, -box.height(), box.left(), box.bottom()));
  *content_ += name + " Do\n";
  Close();
}

void TPdfPaintEngine::drawTextItem(const QPointF& at, const QTextItem& item) {
  Open();
  AppendAlpha(1, pen_.color().alphaF());
  // Glyphs are filled shapes, so the pen's colour is set as the fill colour.
  AppendColor(pen_.color(), false);
  texts_.Show(*content_, texts_.FontIndex(item.font()), item.text(), at.x(), at.y());
  Close();
}

// Gives entries for a resource dictionary without its outer brackets, leaving out kinds that
// nothing used. Fonts aren't among them, as texts_ deals with those.
std::string TPdfPaintEngine::Resources() const {
  std::string resources;
  if (!images_.empty()) resources += "/XObject<<" + images_ + ">>";
  if (!alphaResources_.empty()) resources += "/ExtGState<<" + alphaResources_ + ">>";
  if (!shadings_.empty()) resources += "/Shading<<" + shadings_ + ">>";
  return resources;
}

// At 72 dots an inch one unit of the device is one point, so painter coordinates go into the PDF
// unscaled. A width of 595 is reported as 595 * 25.4 / 72, rounded to 210 mm.
int TPdfPaintDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return static_cast<int>(std::lround(width_));
    case PdmHeight:
      return static_cast<int>(std::lround(height_));
    case PdmWidthMM:
      return static_cast<int>(std::lround(width_ * 25.4 / 72));
    case PdmHeightMM:
      return static_cast<int>(std::lround(height_ * 25.4 / 72));
    case PdmNumColors:
      return INT_MAX;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 72;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
  }
  return 0;
}

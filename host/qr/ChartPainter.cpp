/*
 * Paints one chart (columns, a line, bars or a pie) inside the box the chart gives, in the
 * painter's own coordinates. Paint carves the box up in order: the title takes a strip off the
 * top, the legend one off the right, and the kind's method fills what is left. Columns, lines and
 * bars share TScale, which chooses round axis steps and maps a value to a fraction of the axis;
 * the pie works from shares of the sum instead. Colours go by a point's index, so the legend and
 * the shapes agree without passing anything between them.
 */
#include "qr/ChartPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "qr/PageChart.h"
#include "rtl/BrazilianFormat.h"
#include "rtl/QtText.h"

namespace {
constexpr double kPad = 4;  // points between the parts of a chart
constexpr double kPi = 3.14159265358979323846;
// Degrees: a slice narrower holds no value inside; the legend gives it.
constexpr double kSmallestLabelledSlice = 18;
const QColor kAxis(90, 90, 90);
const QColor kGrid(215, 215, 215);

QColor ColorOf(const TPageChart& chart, std::size_t index) {
  // The colours repeat when there are more points than colours: with 3 colours, the point at index
  // 4 takes the one at index 1.
  const std::uint32_t rgb =
      chart.colors.empty() ? 0x1F4E79 : chart.colors[index % chart.colors.size()];
  return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QString Number(double value, int decimals) {
  return ToQString(FormatNumber(value, decimals));
}

// The value axis: from at most 0 to at least 0, in round steps.
struct TScale {
  double low = 0, high = 1, step = 1;
  int decimals = 0;

  explicit TScale(const std::vector<TChartPoint>& points) {
    for (const TChartPoint& point : points) {
      low = std::min(low, point.value);
      high = std::max(high, point.value);
    }
    if (high - low <= 0) high = low + 1;
    // Aims at about four steps. For values up to 870, rough is 217.5 and power 100; 1 and 2 times
    // 100 fall short, so the step is 250 and the axis ends at 1000.
    const double rough = (high - low) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Stands when even 5 times the power is too small: a rough step of 7 becomes 10.
    step = power * 10;
    for (double factor : {1.0, 2.0, 2.5, 5.0}) {
      if (factor * power >= rough) {
        step = factor * power;
        break;
      }
    }
    // Both ends move outwards to whole steps, so no value falls outside the axis and 0 is itself a
    // step.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  }
  // From 0 at low to 1 at high.
  double At(double value) const { return (value - low) / (high - low); }
  // The steps from low to high, low the 0th.
  int Steps() const { return static_cast<int>(std::lround((high - low) / step)); }
  // Multiplied out from low rather than added up step by step, so rounding errors do not build up
  // along the axis.
  double Step(int index) const { return low + index * step; }
};

// Holds references to the painter and the chart, so both must outlive it. The methods take the
// area they may use and, where they use up a part of it, return what remains.
class TChartPainter {
 public:
  TChartPainter(QPainter& painter, const TPageChart& chart, double dpi)
      : painter_(painter),
        chart_(chart),
        font_(ToQString(chart.fontName)),
        box_(chart.left, chart.top, chart.width, chart.height) {
    // Qt turns a font's point size into units by dpi / 72, and the painter's transformation scales
    // once more, so one of the two is taken out here. At 144 dpi a size of 10 is set as 5, which
    // Qt makes 10 units again.
    font_.setPointSizeF(chart.fontSize * 72.0 / dpi);
    titleFont_ = font_;
    titleFont_.setPointSizeF((chart.fontSize + 2) * 72.0 / dpi);
    titleFont_.setBold(true);
  }

  void Paint() {
    // The pens, brushes, font and render hint set from here on are undone by the restore at the
    // end, so the caller's painter comes back as it was.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setPen(QPen(kGrid, 0.5));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box_);
    QRectF area = box_.adjusted(kPad, kPad, -kPad, -kPad);
    if (!chart_.title.IsEmpty()) area.setTop(Title(area));
    // Must come before the kinds' methods: they divide by the number of points, and Bars reads the
    // first one.
    if (chart_.points.empty()) {
      Text(area, Qt::AlignCenter, QString::fromUtf8("Sem dados"));
    } else {
      // A line has one colour for all its points, so a legend would have nothing to tell apart.
      if (chart_.legend && chart_.kind != TChartKind::ckLine) area.setRight(Legend(area));
      switch (chart_.kind) {
        case TChartKind::ckColumn:
        case TChartKind::ckLine:
          Vertical(area);
          break;
        case TChartKind::ckBar:
          Bars(area);
          break;
        case TChartKind::ckPie:
          Pie(area);
          break;
      }
    }
    painter_.restore();
  }

 private:
  QPainter& painter_;
  const TPageChart& chart_;
  QFont font_;
  QFont titleFont_;
  QRectF box_;

  double LineHeight() const { return QFontMetricsF(font_, painter_.device()).height(); }

  // Cuts a text too wide for its box with an ellipsis. It leaves its own font and pen on the
  // painter, so a caller that draws shapes after it has to set the pen again. The width is held at
  // 0 or more because a narrow chart can leave a box with less than nothing.
  void Text(const QRectF& box, int flags, const QString& text, const QColor& color = Qt::black) {
    painter_.setFont(font_);
    painter_.setPen(color);
    const QFontMetricsF metrics(font_, painter_.device());
    painter_.drawText(box, flags | Qt::TextSingleLine,
                      metrics.elidedText(text, Qt::ElideRight, std::max(0.0, box.width())));
  }

  QString PointValue(const TChartPoint& point) const {
    return Number(point.value, chart_.decimals);
  }

  // Returns where the space below it starts.
  double Title(const QRectF& area) {
    painter_.setFont(titleFont_);
    painter_.setPen(Qt::black);
    const QFontMetricsF metrics(titleFont_, painter_.device());
    const QString title = ToQString(chart_.title);
    painter_.drawText(QRectF(area.left(), area.top(), area.width(), metrics.height()),
                      Qt::AlignCenter | Qt::TextSingleLine,
                      metrics.elidedText(title, Qt::ElideRight, area.width()));
    return area.top() + metrics.height() + kPad;
  }

  // A legend's entry: a pie's names its value as well, which a narrow slice has no room for.
  QString Entry(const TChartPoint& point) const {
    QString category = ToQString(point.category);
    if (chart_.kind != TChartKind::ckPie || !chart_.values) return category;
    return category + QString::fromUtf8(": ") + PointValue(point);
  }

  // The categories with their colours, on the right; returns where the space left of it ends.
  double Legend(const QRectF& area) {
    const QFontMetricsF metrics(font_, painter_.device());
    double widest = 0;
    for (const TChartPoint& point : chart_.points)
      widest = std::max(widest, metrics.horizontalAdvance(Entry(point)));
    const double line = LineHeight();
    const double swatch = line * 0.7;
    // At most 35% of the area, so that long categories cannot squeeze out the plot; Text shortens
    // the entries that then do not fit.
    const double width = std::min(widest + swatch + kPad, area.width() * 0.35);
    const double left = area.right() - width;
    // Entries that would run below the area are left out: a height of 100 with lines of 12 holds
    // 8. The first is drawn even where there is no room for a whole line.
    const std::size_t fit =
        static_cast<std::size_t>(std::max(1.0, std::floor(area.height() / line)));
    for (std::size_t i = 0; i < chart_.points.size() && i < fit; ++i) {
      const double top = area.top() + static_cast<double>(i) * line;
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(ColorOf(chart_, i));
      painter_.drawRect(QRectF(left, top + (line - swatch) / 2, swatch, swatch));
      Text(QRectF(left + swatch + kPad / 2, top, width - swatch - kPad / 2, line),
           Qt::AlignLeft | Qt::AlignVCenter, Entry(chart_.points[i]));
    }
    return left - kPad;
  }

  // The value axis on the left of the plot, its steps as lines across it.
  QRectF ValueAxis(const QRectF& area, const TScale& scale, double labelsBelow) {
    // The labels are measured before the plot is laid out, since the widest one decides where its
    // left edge stands. The caller gets the plot back and must place its points by the same scale,
    // or they would not match the lines drawn here.
    const QFontMetricsF metrics(font_, painter_.device());
    double widest = 0;
    for (int i = 0; i <= scale.Steps(); ++i)
      widest = std::max(widest, metrics.horizontalAdvance(Number(scale.Step(i), scale.decimals)));
    const double line = LineHeight();
    // Each label is centred on its line, so half a line is kept free above the plot for the
    // topmost one.
    const QRectF plot(area.left() + widest + kPad, area.top() + line / 2,
                      area.width() - widest - kPad, area.height() - line / 2 - labelsBelow);
    for (int i = 0; i <= scale.Steps(); ++i) {
      const double v = scale.Step(i);
      // The page's y grows downwards, so a value's height is taken off the bottom.
      const double y = plot.bottom() - scale.At(v) * plot.height();
      painter_.setPen(QPen(kGrid, 0.5));
      painter_.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
      Text(QRectF(area.left(), y - line / 2, widest, line), Qt::AlignRight | Qt::AlignVCenter,
           Number(v, scale.decimals), kAxis);
    }
    return plot;
  }

  // Columns, or a line, over the categories from left to right.
  void Vertical(const QRectF& area) {
    const TScale scale(chart_.points);
    const double line = LineHeight();
    const QRectF plot = ValueAxis(area, scale, line + kPad / 2);
    const double slot = plot.width() / static_cast<double>(chart_.points.size());
    // The scale always takes in 0, so this line lies within the plot and the columns can grow from
    // it either way.
    const double zero = plot.bottom() - scale.At(0) * plot.height();
    QPainterPath path;
    for (std::size_t i = 0; i < chart_.points.size(); ++i) {
      const TChartPoint& point = chart_.points[i];
      const double x = plot.left() + slot * static_cast<double>(i);
      const double y = plot.bottom() - scale.At(point.value) * plot.height();
      Text(QRectF(x, plot.bottom() + kPad / 2, slot, line), Qt::AlignHCenter | Qt::AlignTop,
           ToQString(point.category), kAxis);
      // Sits above the upper end of the column: the value's own end when it is positive, the zero
      // line when it is negative.
      const QRectF label(x, std::min(y, zero) - line, slot, line);
      if (chart_.kind == TChartKind::ckColumn) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(ColorOf(chart_, i));
        // A column fills the middle 70% of its slot. A negative value puts y below the zero line,
        // which would give a negative height; normalized swaps the corners.
        painter_.drawRect(
            QRectF(QPointF(x + slot * 0.15, y), QPointF(x + slot * 0.85, zero)).normalized());
      } else {
        const QPointF at(x + slot / 2, y);
        i == 0 ? path.moveTo(at) : path.lineTo(at);
      }
      if (chart_.values) Text(label, Qt::AlignHCenter | Qt::AlignBottom, PointValue(point));
    }
    if (chart_.kind == TChartKind::ckLine) {
      painter_.setBrush(Qt::NoBrush);
      painter_.setPen(QPen(ColorOf(chart_, 0), 1.5));
      painter_.drawPath(path);
      painter_.setBrush(ColorOf(chart_, 0));
      // The path has one element for each point, so its elements serve as the places of the dots.
      // A single point, which makes no line, still shows as a dot.
      for (int i = 0; i < path.elementCount(); ++i)
        painter_.drawEllipse(QPointF(path.elementAt(i)), 1.8, 1.8);
    }
    // The zero line comes last, so that it lies over the feet of the columns.
    painter_.setPen(QPen(kAxis, 0.75));
    painter_.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
  }

  // Bars across, the categories from top to bottom, their names on the left.
  void Bars(const QRectF& area) {
    const TScale scale(chart_.points);
    const QFontMetricsF metrics(font_, painter_.device());
    const double line = LineHeight();
    double widest = 0;
    for (const TChartPoint& point : chart_.points)
      widest = std::max(widest, metrics.horizontalAdvance(ToQString(point.category)));
    // Long names get at most 30% of the width and are shortened by Text, which keeps the rest for
    // the bars.
    const double names = std::min(widest, area.width() * 0.3);
    const double valueRoom =
        chart_.values ? metrics.horizontalAdvance(PointValue(chart_.points[0])) + kPad : 0;
    const QRectF plot(area.left() + names + kPad, area.top(),
                      area.width() - names - kPad - valueRoom, area.height() - line - kPad / 2);
    const double slot = plot.height() / static_cast<double>(chart_.points.size());
    for (int i = 0; i <= scale.Steps(); ++i) {
      const double v = scale.Step(i);
      const double x = plot.left() + scale.At(v) * plot.width();
      painter_.setPen(QPen(kGrid, 0.5));
      painter_.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      Text(QRectF(x - 40, plot.bottom() + kPad / 2, 80, line), Qt::AlignHCenter | Qt::AlignTop,
           Number(v, scale.decimals), kAxis);
    }
    const double zero = plot.left() + scale.At(0) * plot.width();
    for (std::size_t i = 0; i < chart_.points.size(); ++i) {
      const TChartPoint& point = chart_.points[i];
      const double y = plot.top() + slot * static_cast<double>(i);
      const double x = plot.left() + scale.At(point.value) * plot.width();
      Text(QRectF(area.left(), y, names, slot), Qt::AlignRight | Qt::AlignVCenter,
           ToQString(point.category), kAxis);
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(ColorOf(chart_, i));
      painter_.drawRect(
          QRectF(QPointF(zero, y + slot * 0.15), QPointF(x, y + slot * 0.85)).normalized());
      if (chart_.values) {
        // The value starts right of whichever lies further right, the bar's end or the zero line,
        // so a negative bar has its value across the line and not on top of it.
        Text(QRectF(std::max(x, zero) + kPad / 2, y, valueRoom + 80, slot),
             Qt::AlignLeft | Qt::AlignVCenter, PointValue(point));
      }
    }
    painter_.setPen(QPen(kAxis, 0.75));
    painter_.drawLine(QPointF(zero, plot.top()), QPointF(zero, plot.bottom()));
  }

  // Slices clockwise from the top, as large as their share of the sum; what is below 0 has none.
  void Pie(const QRectF& area) {
    double sum = 0;
    for (const TChartPoint& point : chart_.points) sum += std::max(0.0, point.value);
    const double side = std::min(area.width(), area.height());
    const QRectF circle(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    // With nothing above 0 there are no shares, and the sweeps below would divide by zero.
    if (sum <= 0) {
      Text(area, Qt::AlignCenter, QString::fromUtf8("Sem dados"));
      return;
    }
    const double line = LineHeight();
    double start = 90;  // degrees, counterclockwise from three o'clock
    for (std::size_t i = 0; i < chart_.points.size(); ++i) {
      // Qt counts angles counterclockwise, so a negative sweep goes clockwise. Values of 30 and 10
      // give -270 and -90: the first slice runs from 90 to -180, the second from there to -270,
      // the top again.
      const double sweep = -360 * std::max(0.0, chart_.points[i].value) / sum;
      QPainterPath slice(circle.center());
      slice.arcTo(circle, start, sweep);
      slice.closeSubpath();
      painter_.setPen(QPen(Qt::white, 0.75));
      painter_.setBrush(ColorOf(chart_, i));
      painter_.drawPath(slice);
      if (chart_.values && -sweep >= kSmallestLabelledSlice) {
        const double middle = (start + sweep / 2) * kPi / 180;
        // Two thirds of the way out along the slice's middle. The sine is subtracted because
        // angles turn counterclockwise while y grows downwards.
        const QPointF at(circle.center().x() + std::cos(middle) * side * 0.33,
                         circle.center().y() - std::sin(middle) * side * 0.33);
        Text(QRectF(at.x() - side / 4, at.y() - line / 2, side / 2, line), Qt::AlignCenter,
             PointValue(chart_.points[i]), Qt::white);
      }
      start += sweep;
    }
  }
};
}  // namespace

void PaintChart(QPainter& painter, const TPageChart& chart, double dpi) {
  TChartPainter(painter, chart, dpi).Paint();
}

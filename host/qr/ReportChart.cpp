/*
 * Turns a chart element's properties into a TPageChart ready for drawing. SetColors parses the
 * colour list when it is assigned, SourceTotal finds the feeding total by name, and Placed
 * combines both with the points that the caller has gathered. AddChartPoint merges such points by
 * category.
 */
#include "qr/ReportChart.h"

#include <algorithm>

#include "qr/ReportBands.h"
#include "qr/ReportDefinition.h"
#include "rtl/NumberText.h"
#include "vcl/Properties.h"

namespace {
// Colours that tell apart on screen and on a grey printout alike.
const std::vector<std::uint32_t> kPalette = {0x1F4E79, 0xC55A11, 0x548235, 0x7F6000, 0x7030A0,
                                             0x2E75B6, 0xBF9000, 0x843C0C, 0x375623, 0x808080};

// One colour: a name the definitions know, or #RRGGBB.
std::uint32_t RgbOf(const AnsiString& item) {
  const AnsiString name = item.Trim();
  TColor color = 0;
  if (IdentToColor(name, color)) return ColorToRgb(color);
  // AnsiString counts from 1, so in #1F4E79 the # is at 1 and the six hex digits start at 2.
  if (name.Length() == 7 && name[1] == '#') {
    if (const std::optional<long long> rgb =
            ParseInteger(name.SubString(2, 6).bytes(), 0, 0xFFFFFF, 16)) {
      return static_cast<std::uint32_t>(*rgb);
    }
  }
  throw EReadError("Unknown colour " + name + " (a name such as clNavy, or #RRGGBB)");
}
}  // namespace

const TMetaClass& TReportChart::StaticClass() {
  static const TMetaClass meta(
      "TReportChart", &TReportElement::StaticClass(), &CreateComponent<TReportChart>,
      [](TMetaClass& m) {
        using C = TReportChart;
        m.Property("Kind",
                   props::Enum(&C::Kind, &C::SetKind, {"ckBar", "ckColumn", "ckLine", "ckPie"}));
        m.Property("Title", props::Text(&C::Title, &C::SetTitle));
        m.Property("GroupTotal", props::Text(&C::GroupTotal, &C::SetGroupTotal));
        m.Property("Categories",
                   props::Enum(&C::Categories, &C::SetCategories, {"ccKey", "ccCaption"}));
        m.Property("CategoryField", props::Text(&C::CategoryField, &C::SetCategoryField));
        m.Property("ValueField", props::Text(&C::ValueField, &C::SetValueField));
        m.Property("ShowLegend", props::Bool(&C::ShowLegend, &C::SetShowLegend));
        m.Property("ShowValues", props::Bool(&C::ShowValues, &C::SetShowValues));
        m.Property("Decimals", props::Int(&C::Decimals, &C::SetDecimals));
        m.Property("Colors", props::Text(&C::Colors, &C::SetColors));
      });
  return meta;
}

void TReportChart::SetColors(const AnsiString& value) {
  std::vector<std::uint32_t> rgb;
  const std::string& text = value.bytes();
  std::size_t from = 0;
  // Blank text gives no colours. In "clNavy,#FF0000" the comma is at 6 and the next item starts at
  // 7; with no further comma that item ends at 14 and from becomes 15, which ends the loop. The
  // test is <= so that a trailing comma still passes an empty item to RgbOf.
  while (!value.Trim().IsEmpty() && from <= text.size()) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    rgb.push_back(RgbOf(AnsiString(text.substr(from, comma - from))));
    from = comma + 1;
  }
  // Both fields change only after the whole list has parsed, so a bad colour leaves the earlier
  // list as it was.
  colors_ = value;
  rgb_ = std::move(rgb);
}

// Looked up at each call, so the total may be defined after the chart.
const TReportTotal* TReportChart::SourceTotal() const {
  if (groupTotal_.IsEmpty() || !Owner()) return nullptr;
  return dynamic_cast<const TReportTotal*>(Owner()->FindComponent(groupTotal_));
}

TPageChart TReportChart::Placed(double left, double top, std::vector<TChartPoint> points) const {
  TPageChart chart;
  chart.element = Name();
  chart.left = left + Left();
  chart.top = top + Top();
  chart.width = Width();
  chart.height = Height();
  chart.kind = kind_;
  chart.title = title_;
  chart.legend = showLegend_;
  chart.values = showValues_;
  const TReportTotal* total = SourceTotal();
  // The chart's own decimals win unless negative, then the total's: -1 here and 0 on the total
  // print 0 decimals, -1 on both print 2.
  chart.decimals = decimals_ >= 0                    ? decimals_
                   : total && total->Decimals() >= 0 ? total->Decimals()
                                                     : 2;
  chart.colors = rgb_.empty() ? kPalette : rgb_;
  chart.fontName = FontName();
  chart.fontSize = FontSize();
  chart.points = std::move(points);
  return chart;
}

TReportValue TReportChart::Value(const TReportContext&) const {
  return {};
}

// Adding A 10, B 5 and A 2 leaves A with 12 ahead of B with 5.
void AddChartPoint(std::vector<TChartPoint>& points, const AnsiString& category, double value) {
  for (TChartPoint& point : points) {
    if (point.category == category) {
      point.value += value;
      return;
    }
  }
  points.push_back({category, value});
}

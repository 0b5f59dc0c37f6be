/*
 * Lays a report definition out as one tall page for the designer. DesignPage walks the bands in
 * print order, records a box for each and fills a TReportPage: PlaceDrawing takes charts and
 * readable picture files, and what it turns down is placed as the text DesignText gives. The
 * lookups of TDesignPage then answer from those boxes, in points from the page's top left corner.
 * The result points at the definition's bands, so it must not be used after they are gone.
 */
#include "qr/designer/DesignPage.h"

#include <algorithm>

#include "qr/ReportChart.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportLayout.h"
#include "qr/ReportPicture.h"
#include "rtl/Exceptions.h"

namespace {
// The order the layout stacks the bands in: the title, the column headers, the group headers
// outermost first, the detail, the footers innermost first and the summary.
std::vector<const TReportBand*> PrintOrder(const TReportDefinition& definition) {
  std::vector<const TReportBand*> order;
  // A definition need not have each kind of band; a null one is left out, so later code can use
  // the pointers unchecked.
  auto add = [&order](const TReportBand* band) {
    if (band) order.push_back(band);
  };
  add(definition.BandOf(TBandType::rbTitle));
  add(definition.BandOf(TBandType::rbColumnHeader));
  const std::vector<TReportBand*> headers = definition.GroupHeaders();
  for (const TReportBand* header : headers) add(header);
  add(definition.BandOf(TBandType::rbDetail));
  // Footers close in reverse: with groups A and B the order is header A, header B, detail, footer
  // B, footer A.
  for (auto header = headers.rbegin(); header != headers.rend(); ++header) {
    add(definition.GroupFooter((*header)->GroupField()));
  }
  // The page footer is not in this list, since DesignPage places it by the page's foot and not by
  // the stack.
  add(definition.BandOf(TBandType::rbSummary));
  return order;
}

AnsiString Bracketed(const AnsiString& text) {
  return "[" + text + "]";
}

// A chart with the points it drew in the try-out, a picture of a file as it prints; false for an
// element that prints a text (a picture whose file cannot be read shows its name).
bool PlaceDrawing(TDesignPage& design, const TReportElement& element, double top,
                  const TTriedCharts& tried, const std::string& folder) {
  if (const auto* chart = dynamic_cast<const TReportChart*>(&element)) {
    // A chart without tried points is still placed, with an empty list, so it keeps its place on
    // the page.
    const auto points = tried.find(chart->Name().bytes());
    design.page.charts.push_back(chart->Placed(
        design.margin, top, points == tried.end() ? std::vector<TChartPoint>() : points->second));
    return true;
  }
  const auto* picture = dynamic_cast<const TReportPicture*>(&element);
  // A picture without a file name takes its image from a field, which has no value here, so it is
  // shown as text.
  if (!picture || picture->FileName().IsEmpty()) return false;
  // The picture is loaded before push_back runs, so a failed load adds nothing and the caller can
  // fall back to the text.
  try {
    design.page.pictures.push_back(picture->Placed(design.margin, top, picture->LoadFile(folder)));
    return true;
  } catch (const Exception&) {
    return false;
  }
}
}  // namespace

AnsiString BandCaption(const TReportBand& band) {
  // Indexed by the value of TBandType: the captions must stand in the order of that enumeration,
  // one for each value.
  static const char* const kCaptions[] = {
      "Título", "Cabeçalho das colunas", "Cabeçalho de grupo", "Detalhe", "Rodapé de grupo",
      "Resumo", "Rodapé da página"};
  AnsiString caption = AnsiString::FromUtf8(kCaptions[static_cast<int>(band.BandType())]);
  // A group header named Header1 on the field City reads "Cabeçalho de grupo: City (Header1)".
  if (!band.GroupField().IsEmpty()) caption = caption + ": " + band.GroupField();
  return caption + " (" + band.Name() + ")";
}

AnsiString DesignText(const TReportElement& element, const TReportDefinition& definition) {
  if (const auto* label = dynamic_cast<const TReportLabel*>(&element)) return label->Caption();
  if (const auto* field = dynamic_cast<const TReportField*>(&element)) {
    return Bracketed(field->FieldName());
  }
  if (const auto* total = dynamic_cast<const TReportTotal*>(&element)) {
    // A sum of Price shows "[Soma Price]"; a count without a field shows "[Contagem]".
    const AnsiString kind = total->Kind() == TTotalKind::tkSum ? "Soma" : "Contagem";
    return total->FieldName().IsEmpty() ? Bracketed(kind)
                                        : Bracketed(kind + " " + total->FieldName());
  }
  if (const auto* param = dynamic_cast<const TReportParameter*>(&element)) {
    return param->Caption() + Bracketed(param->ParamName());
  }
  if (const auto* picture = dynamic_cast<const TReportPicture*>(&element)) {
    return Bracketed("Imagem " +
                     (picture->FileName().IsEmpty() ? picture->FieldName() : picture->FileName()));
  }
  if (const auto* chart = dynamic_cast<const TReportChart*>(&element)) {
    return Bracketed(AnsiString::FromUtf8("Gráfico ") + chart->Title());
  }
  // What is left must be system data: the cast of a reference throws std::bad_cast for another
  // type, so a new kind of element needs its own branch above.
  const auto& system = dynamic_cast<const TReportSystemData&>(element);
  switch (system.Data()) {
    case TSystemData::sdPageNumber:
      return system.Caption() +
             AnsiString::FromUtf8(system.ShowPageCount() ? "[página] de [páginas]" : "[página]");
    case TSystemData::sdDate:
      return system.Caption() + "[data]";
    case TSystemData::sdDateTime:
      return system.Caption() + "[data e hora]";
    case TSystemData::sdTitle:
      return system.Caption() + definition.Title();
  }
  return system.Caption();
}

TTriedCharts TriedCharts(const TReportPages& pages) {
  TTriedCharts tried;
  // emplace keeps the entry already there, so a chart drawn several times keeps its first points.
  // The key is the name's bytes, as PlaceDrawing looks it up.
  for (const TPageChart& chart : pages.Charts()) tried.emplace(chart.element.bytes(), chart.points);
  return tried;
}

TDesignPage DesignPage(const TReportDefinition& definition, const TTriedCharts& tried) {
  TDesignPage design;
  design.margin = definition.Margin();
  design.width = definition.PageWidth();
  const double across = design.width - 2 * design.margin;
  double y = design.margin;
  auto place = [&](const TReportBand* band, double top) {
    design.bands.push_back({band, QRectF(design.margin, top, across, band->Height())});
    for (const TReportElement* element : band->Elements()) {
      if (PlaceDrawing(design, *element, top, tried, definition.Folder())) continue;
      design.page.texts.push_back(
          PlacedText(*element, design.margin, top, DesignText(*element, definition)));
    }
    const double right = design.width - design.margin;
    if (band->FrameTop()) design.page.rules.push_back({design.margin, right, top});
    if (band->FrameBottom()) {
      design.page.rules.push_back({design.margin, right, top + band->Height()});
    }
  };
  // With a margin of 36, a title 40 high and a detail 20 high, the title stands at 36, the detail
  // at 76, and y ends at 96.
  for (const TReportBand* band : PrintOrder(definition)) {
    place(band, y);
    y += band->Height();
  }
  // The page footer at the foot of the page, as every page prints it.
  if (const TReportBand* footer = definition.BandOf(TBandType::rbPageFooter)) {
    // On a page 842 high with a margin of 36, a footer 30 high stands at 776. Bands that reach
    // down to 800 push it to 800, and the page grows to 866.
    const double bottom = definition.PageHeight() - design.margin - footer->Height();
    place(footer, std::max(y, bottom));
    y = std::max(y, bottom) + footer->Height();
  }
  design.height = std::max(definition.PageHeight(), y + design.margin);
  return design;
}

const TDesignedBand* TDesignPage::BandAt(const QPointF& point) const {
  // Edges count as inside, so a point on the line between two bands belongs to the one placed
  // first.
  for (const TDesignedBand& placed : bands) {
    if (placed.box.contains(point)) return &placed;
  }
  return nullptr;
}

const TDesignedBand* TDesignPage::Placed(const TReportBand* band) const {
  for (const TDesignedBand& placed : bands) {
    if (placed.band == band) return &placed;
  }
  return nullptr;
}

QRectF TDesignPage::BoxOf(const TReportElement& element) const {
  const TDesignedBand* placed = Placed(element.Band());
  // An element whose band was not placed gets a null box, which callers can test.
  if (!placed) return {};
  return QRectF(placed->box.left() + element.Left(), placed->box.top() + element.Top(),
                element.Width(), element.Height());
}

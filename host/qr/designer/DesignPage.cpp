#include "qr/designer/DesignPage.h"

#include <algorithm>

#include "qr/ReportDefinition.h"
#include "qr/ReportLayout.h"

namespace {
// The order the layout prints the bands in: the title, the column headers, the group headers
// outermost first, the detail, the footers innermost first, the summary and the page footer.
std::vector<const TReportBand*> PrintOrder(const TReportDefinition& definition) {
  std::vector<const TReportBand*> order;
  auto add = [&order](const TReportBand* band) {
    if (band) order.push_back(band);
  };
  add(definition.BandOf(TBandType::rbTitle));
  add(definition.BandOf(TBandType::rbColumnHeader));
  const std::vector<TReportBand*> headers = definition.GroupHeaders();
  for (const TReportBand* header : headers) add(header);
  add(definition.BandOf(TBandType::rbDetail));
  for (auto header = headers.rbegin(); header != headers.rend(); ++header) {
    add(definition.GroupFooter((*header)->GroupField()));
  }
  add(definition.BandOf(TBandType::rbSummary));
  add(definition.BandOf(TBandType::rbPageFooter));
  return order;
}

AnsiString Bracketed(const AnsiString& text) {
  return "[" + text + "]";
}
}  // namespace

AnsiString BandCaption(const TReportBand& band) {
  static const char* const kCaptions[] = {
      "Título", "Cabeçalho das colunas", "Cabeçalho de grupo", "Detalhe", "Rodapé de grupo",
      "Resumo", "Rodapé da página"};
  AnsiString caption = AnsiString::FromUtf8(kCaptions[static_cast<int>(band.BandType())]);
  if (!band.GroupField().IsEmpty()) caption = caption + ": " + band.GroupField();
  return caption + " (" + band.Name() + ")";
}

AnsiString DesignText(const TReportElement& element, const TReportDefinition& definition) {
  if (const auto* label = dynamic_cast<const TReportLabel*>(&element)) return label->Caption();
  if (const auto* field = dynamic_cast<const TReportField*>(&element)) {
    return Bracketed(field->FieldName());
  }
  if (const auto* total = dynamic_cast<const TReportTotal*>(&element)) {
    const AnsiString kind = total->Kind() == TTotalKind::tkSum ? "Soma" : "Contagem";
    return total->FieldName().IsEmpty() ? Bracketed(kind)
                                        : Bracketed(kind + " " + total->FieldName());
  }
  if (const auto* param = dynamic_cast<const TReportParameter*>(&element)) {
    return param->Caption() + Bracketed(param->ParamName());
  }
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

TDesignPage DesignPage(const TReportDefinition& definition) {
  TDesignPage design;
  design.margin = definition.Margin();
  design.width = definition.PageWidth();
  const double across = design.width - 2 * design.margin;
  double y = design.margin;
  for (const TReportBand* band : PrintOrder(definition)) {
    design.bands.push_back({band, QRectF(design.margin, y, across, band->Height())});
    for (const TReportElement* element : band->Elements()) {
      design.page.texts.push_back(
          PlacedText(*element, design.margin, y, DesignText(*element, definition)));
    }
    const double right = design.width - design.margin;
    if (band->FrameTop()) design.page.rules.push_back({design.margin, right, y});
    if (band->FrameBottom())
      design.page.rules.push_back({design.margin, right, y + band->Height()});
    y += band->Height();
  }
  design.height = std::max(definition.PageHeight(), y + design.margin);
  return design;
}

const TDesignedBand* TDesignPage::BandAt(const QPointF& point) const {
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
  if (!placed) return {};
  return QRectF(placed->box.left() + element.Left(), placed->box.top() + element.Top(),
                element.Width(), element.Height());
}

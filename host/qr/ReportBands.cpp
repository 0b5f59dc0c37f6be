/*
 * Publishes a band's properties by name and keeps the links between a report, its bands and their
 * elements. A band enters its definition through SetParentComponent, and elements join and leave
 * it through AddElement and RemoveElement. The lists hold plain pointers, so both ends of a link
 * have to be kept in step.
 */
#include "qr/ReportBands.h"

#include <algorithm>

#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"
#include "vcl/Properties.h"

namespace {
// In the order of TBandType, since BandTypeName indexes this list by the enum's value: rbDetail is
// 3.
const std::vector<const char*> kBandTypeNames = {"rbTitle",     "rbColumnHeader", "rbGroupHeader",
                                                 "rbDetail",    "rbGroupFooter",  "rbSummary",
                                                 "rbPageFooter"};
}  // namespace

const char* BandTypeName(TBandType type) {
  return kBandTypeNames.at(static_cast<std::size_t>(type));
}

const TMetaClass& TReportBand::StaticClass() {
  static const TMetaClass meta(
      "TReportBand", &TComponent::StaticClass(), &CreateComponent<TReportBand>, [](TMetaClass& m) {
        using B = TReportBand;
        m.Property("BandType", props::Enum(&B::BandType, &B::SetBandType, kBandTypeNames));
        m.Property("Height", props::Int(&B::Height, &B::SetHeight));
        m.Property("GroupField", props::Text(&B::GroupField, &B::SetGroupField));
        m.Property("FrameTop", props::Bool(&B::FrameTop, &B::SetFrameTop));
        m.Property("FrameBottom", props::Bool(&B::FrameBottom, &B::SetFrameBottom));
        m.Property("RepeatOnNewPage", props::Bool(&B::RepeatOnNewPage, &B::SetRepeatOnNewPage));
      });
  return meta;
}

TReportBand::~TReportBand() {
  for (TReportElement* element : elements_) element->band_ = nullptr;
}

void TReportBand::SetHeight(int value) {
  if (value < 0) throw EReadError("A band's height is a number of points from 0");
  height_ = value;
}

// The order of these calls is the order of the definition's bands, which sets how groups nest.
void TReportBand::SetParentComponent(TComponent* parent) {
  auto* definition = dynamic_cast<TReportDefinition*>(parent);
  if (!definition) throw EReadError("The band " + Name() + " stands directly inside the report");
  definition->AddBand(this);
}

// The element and its band point at each other, so whichever goes first unhooks the other.
void TReportBand::AddElement(TReportElement* element) {
  // An element already in this band moves to the end of the list instead of standing in it twice.
  if (element->band_) element->band_->RemoveElement(element);
  element->band_ = this;
  elements_.push_back(element);
}

// Leaves the element's band_ as it was; AddElement overwrites it at once.
void TReportBand::RemoveElement(TReportElement* element) {
  elements_.erase(std::remove(elements_.begin(), elements_.end(), element), elements_.end());
}

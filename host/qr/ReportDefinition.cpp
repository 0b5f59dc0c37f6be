/*
 * Loads a report definition and refuses one whose parts do not fit together. Load reads the file's
 * text and passes it to Read, which parses it into a tree, builds the components from that tree
 * and then checks the result as a whole. Validate comes last because its checks look across bands
 * and elements, and its later checks rely on what the earlier ones have settled. A refusal throws
 * EReadError, so a definition that fails a check is not returned.
 */
#include "qr/ReportDefinition.h"

#include <algorithm>

#include "qr/ReportChart.h"
#include "qr/ReportElements.h"
#include "qr/ReportPicture.h"
#include "qr/WholeFile.h"
#include "qsl/ADOIBQuery.h"
#include "vcl/Properties.h"

namespace {
// A4 in points.
constexpr double kA4Short = 595;
constexpr double kA4Long = 842;

[[noreturn]] void Refuse(const std::string& source, const AnsiString& what) {
  throw EReadError(AnsiString::FromUtf8(source) + ": " + what);
}

// The query stands directly inside the report, where the designer finds its texts.
void RefuseNestedQuery(const TDfmObject& parent, const std::string& source) {
  // Looks only below the node it is given. Read starts it at the root's children, so a query right
  // under the root is left alone and one inside a band is found at any depth.
  for (const TDfmObject& child : parent.children) {
    if (SameText(child.className, "TADOIBQuery")) {
      throw EReadError(AnsiString::FromUtf8(source) + ", line " + IntToStr(child.line) +
                       ": The query " + child.name + " stands directly inside the report");
    }
    RefuseNestedQuery(child, source);
  }
}

int CountOf(const std::vector<TReportBand*>& bands, TBandType type) {
  return static_cast<int>(std::count_if(
      bands.begin(), bands.end(), [type](const TReportBand* b) { return b->BandType() == type; }));
}

// The page options that only some bands and elements take.
void ValidatePageOptions(const std::string& source, const TReportBand& band) {
  // Validate relies on this rule when it adds up the repeated space from the group headers alone.
  if (band.RepeatOnNewPage() && band.BandType() != TBandType::rbGroupHeader) {
    Refuse(source, "the band " + band.Name() +
                       " has RepeatOnNewPage, which only a group header (rbGroupHeader) takes");
  }
  for (const TReportElement* element : band.Elements()) {
    if (element->ContinuedOnly() && !band.RepeatOnNewPage()) {
      Refuse(source, element->Name() + " has ContinuedOnly, and its band " + band.Name() +
                         " does not repeat on a new page (RepeatOnNewPage)");
    }
    const auto* system = dynamic_cast<const TReportSystemData*>(element);
    if (system && system->ShowPageCount() && system->Data() != TSystemData::sdPageNumber) {
      Refuse(source, element->Name() +
                         " has ShowPageCount, which only a page number "
                         "(sdPageNumber) takes");
    }
  }
}
// The group level of a group footer or header, the outermost 0; -1 for any other band.
int GroupLevel(const TReportDefinition& definition, const TReportBand& band) {
  // With headers for Region and then City, the footer of City is at level 1, found by its
  // GroupField without regard to case.
  if (band.BandType() != TBandType::rbGroupFooter && band.BandType() != TBandType::rbGroupHeader)
    return -1;
  const std::vector<TReportBand*> headers = definition.GroupHeaders();
  for (std::size_t level = 0; level < headers.size(); ++level) {
    if (SameText(headers[level]->GroupField(), band.GroupField())) return static_cast<int>(level);
  }
  return -1;
}

// A picture has one source, and its file stays within the report's folder.
void ValidatePicture(const std::string& source, const TReportPicture& picture) {
  // Equal when both names are empty or both are given, the two cases to refuse.
  if (picture.FileName().IsEmpty() == picture.FieldName().IsEmpty()) {
    Refuse(source,
           "the picture " + picture.Name() +
               " shows a file (FileName) or a field of the query (FieldName), one of the two");
  }
  if (!picture.FileName().IsEmpty() && !StaysInFolder(picture.FileName().ToUtf8())) {
    Refuse(
        source,
        AnsiString::FromUtf8("a imagem " + picture.FileName().ToUtf8() + " do elemento ") +
            picture.Name() +
            AnsiString::FromUtf8(" fica fora da pasta do relatório: o seu nome é relativo a ela, "
                                 "sem \"..\" nem caminho absoluto."));
  }
}

// A chart stands where its data is complete, and has one source: a total of a group that closes
// within its band's rows, or two fields.
void ValidateChart(const std::string& source, const TReportDefinition& definition,
                   const TReportChart& chart) {
  // Elements reach this check through their band's own list, and AddElement sets band_ before
  // listing them, so Band() is not null here.
  const TReportBand& band = *chart.Band();
  if (band.BandType() != TBandType::rbGroupFooter && band.BandType() != TBandType::rbSummary) {
    Refuse(source, "the chart " + chart.Name() + " stands in the band " + band.Name() +
                       ", where its data is not complete: a chart stands in a group footer "
                       "(rbGroupFooter) or the summary (rbSummary)");
  }
  // One field name is enough to count as a chart of fields, so that a half-named pair is reported
  // as such below.
  const bool fields = !chart.CategoryField().IsEmpty() || !chart.ValueField().IsEmpty();
  // True when there is neither a total nor a field, or when there are both.
  if (chart.GroupTotal().IsEmpty() == !fields) {
    Refuse(source, "the chart " + chart.Name() +
                       " takes its data from a group's total (GroupTotal) or from two fields "
                       "(CategoryField and ValueField), one of the two");
  }
  if (fields) {
    if (chart.CategoryField().IsEmpty() || chart.ValueField().IsEmpty()) {
      Refuse(source, "the chart " + chart.Name() + " names its CategoryField and its ValueField");
    }
    return;
  }
  // SourceTotal gives null for an unknown name and for a component of another class; a total that
  // it does find may still stand outside a group footer, as in the summary.
  const TReportTotal* total = chart.SourceTotal();
  if (!total || !total->Band() || total->Band()->BandType() != TBandType::rbGroupFooter) {
    Refuse(source, "the chart " + chart.Name() + " takes its data from " + chart.GroupTotal() +
                       ", which is no total (TReportTotal) of a group footer");
  }
  // The total's group must be nested inside the chart's band. With Region at level 0 and City at
  // 1, a chart in Region's footer can take a City total (1 against 0) but not a Region total (0
  // against 0). In the summary the band's level is -1, so a total of any group passes.
  if (GroupLevel(definition, *total->Band()) <= GroupLevel(definition, band)) {
    Refuse(source, "the chart " + chart.Name() + " takes its data from " + chart.GroupTotal() +
                       ", whose group does not close within the rows of the band " + band.Name());
  }
}
}  // namespace

const TMetaClass& TReportDefinition::StaticClass() {
  static const TMetaClass meta(
      "TReportDefinition", &TComponent::StaticClass(), &CreateComponent<TReportDefinition>,
      [](TMetaClass& m) {
        using D = TReportDefinition;
        m.Property("ReportCode", props::Text(&D::ReportCode, &D::SetReportCode));
        m.Property("Title", props::Text(&D::Title, &D::SetTitle));
        m.Property("Orientation",
                   props::Enum(&D::Orientation, &D::SetOrientation, {"poPortrait", "poLandscape"}));
        m.Property("Margin", props::Int(&D::Margin, &D::SetMargin));
      });
  return meta;
}

TReportDefinition::~TReportDefinition() {
  // The bands go while the list that names them is still here.
  DestroyComponents();
}

std::string ReadDefinitionText(const std::string& file) {
  return ReadWholeFile(file, kMaxDefinitionBytes);
}

std::unique_ptr<TReportDefinition> TReportDefinition::Load(const std::string& file) {
  return Read(ReadDefinitionText(file), file);
}

std::unique_ptr<TReportDefinition> TReportDefinition::Read(const std::string& text,
                                                           const std::string& source,
                                                           int firstLine) {
  // What is saved reads back from its file.
  if (text.size() > kMaxDefinitionBytes) {
    Refuse(source, AnsiString::FromUtf8("a definição tem " + std::to_string(text.size()) +
                                        " bytes, mais que o limite de " +
                                        std::to_string(kMaxDefinitionBytes) + " bytes."));
  }
  const TDfmObject tree = ParseDefinition(text, source, firstLine);
  auto definition = std::make_unique<TReportDefinition>(nullptr);
  ReadComponentTree(*definition, tree, source);
  // Load passes the file's path as source, so "reports/sales.dfm" gives the folder "reports"; a
  // source without a slash leaves folder_ empty.
  const std::size_t slash = source.rfind('/');
  if (slash != std::string::npos) definition->folder_ = source.substr(0, slash);
  // Walks the parsed tree, not the components, because the message needs the line number kept
  // there.
  for (const TDfmObject& child : tree.children) RefuseNestedQuery(child, source);
  definition->Validate(source);
  return definition;
}

double TReportDefinition::PageWidth() const {
  return orientation_ == TPageOrientation::poPortrait ? kA4Short : kA4Long;
}

double TReportDefinition::PageHeight() const {
  return orientation_ == TPageOrientation::poPortrait ? kA4Long : kA4Short;
}

// Validate admits exactly one query, so for a definition that came from Read this is that query
// and not null. One constructed directly may have none.
TADOIBQuery* TReportDefinition::Query() const {
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* query = dynamic_cast<TADOIBQuery*>(Components(i))) return query;
  }
  return nullptr;
}

// Gives the first match, which is the only one for the types that Validate limits to one. Group
// headers and footers can occur several times and have their own lookups.
TReportBand* TReportDefinition::BandOf(TBandType type) const {
  auto at = std::find_if(bands_.begin(), bands_.end(),
                         [type](const TReportBand* b) { return b->BandType() == type; });
  return at == bands_.end() ? nullptr : *at;
}

// bands_ keeps the order in which the bands were added, and that order is the nesting: the first
// group header found is level 0.
std::vector<TReportBand*> TReportDefinition::GroupHeaders() const {
  std::vector<TReportBand*> headers;
  for (TReportBand* band : bands_) {
    if (band->BandType() == TBandType::rbGroupHeader) headers.push_back(band);
  }
  return headers;
}

TReportBand* TReportDefinition::GroupFooter(const AnsiString& groupField) const {
  for (TReportBand* band : bands_) {
    if (band->BandType() == TBandType::rbGroupFooter && SameText(band->GroupField(), groupField)) {
      return band;
    }
  }
  return nullptr;
}

// The order of the checks matters. The group checks run before those of the elements, because
// ValidateChart ranks groups by GroupLevel and needs each footer to match a header; the use of
// RepeatOnNewPage is settled before the heights are added up.
void TReportDefinition::Validate(const std::string& source) const {
  int queries = 0;
  for (int i = 0; i < ComponentCount(); ++i)
    queries += dynamic_cast<TADOIBQuery*>(Components(i)) != nullptr;
  if (queries != 1) {
    Refuse(source, "a report holds one query (TADOIBQuery); this one holds " + IntToStr(queries));
  }
  for (TBandType once : {TBandType::rbTitle, TBandType::rbColumnHeader, TBandType::rbDetail,
                         TBandType::rbSummary, TBandType::rbPageFooter}) {
    if (CountOf(bands_, once) > 1) {
      Refuse(source, AnsiString("the report has more than one band of type ") + BandTypeName(once));
    }
  }
  if (!BandOf(TBandType::rbDetail)) Refuse(source, "the report has no detail band (rbDetail)");
  std::vector<AnsiString> groups;
  for (const TReportBand* header : GroupHeaders()) {
    if (header->GroupField().IsEmpty()) {
      Refuse(source, "the group header " + header->Name() + " names no GroupField");
    }
    // GroupLevel and GroupFooter find a group by its field alone, so two headers of one field
    // could not be told apart.
    for (const AnsiString& field : groups) {
      if (SameText(field, header->GroupField())) {
        Refuse(source, "two group headers name the field " + field);
      }
    }
    groups.push_back(header->GroupField());
  }
  for (const TReportBand* band : bands_) {
    if (band->BandType() != TBandType::rbGroupFooter) continue;
    const bool closes = std::any_of(groups.begin(), groups.end(), [band](const AnsiString& f) {
      return SameText(f, band->GroupField());
    });
    // Empty header fields were refused above, so a footer without a GroupField fails here too.
    if (!closes) {
      Refuse(source, "the group footer " + band->Name() + " closes no group header of the field '" +
                         band->GroupField() + "'");
    }
  }
  // The shorter side is 595 points in either orientation, so a margin of 297 passes (594) and 298
  // is refused (596). The product is taken in double, so a huge margin does not overflow int.
  if (margin_ < 0 || 2.0 * margin_ >= std::min(PageWidth(), PageHeight())) {
    Refuse(source, "the margin " + IntToStr(margin_) + " leaves no room on the page");
  }
  for (const TReportBand* band : bands_) {
    ValidatePageOptions(source, *band);
    for (const TReportElement* element : band->Elements()) {
      if (const auto* chart = dynamic_cast<const TReportChart*>(element))
        ValidateChart(source, *this, *chart);
      if (const auto* picture = dynamic_cast<const TReportPicture*>(element))
        ValidatePicture(source, *picture);
      const auto* label = dynamic_cast<const TReportLabel*>(element);
      // CountOf is optional, but a name given there has to lead CountTotal to a total.
      if (label && !label->CountOf().IsEmpty() && !label->CountTotal()) {
        Refuse(source, "the label " + label->Name() + " counts with " + label->CountOf() +
                           ", which is no total of the report");
      }
    }
  }
  // Every page carries the column headers, the page footer and the group headers that repeat;
  // each other band must fit beside them.
  const TReportBand* columns = BandOf(TBandType::rbColumnHeader);
  const TReportBand* footer = BandOf(TBandType::rbPageFooter);
  double fixed = (columns ? columns->Height() : 0) + (footer ? footer->Height() : 0);
  for (const TReportBand* header : GroupHeaders()) {
    if (header->RepeatOnNewPage()) fixed += header->Height();
  }
  // With the default margin of 28 a portrait page leaves 842 - 56 = 786 points. Column headers and
  // a page footer of 14 each make fixed 28, so another band may be up to 758 high.
  const double usable = PageHeight() - 2.0 * margin_;
  for (const TReportBand* band : bands_) {
    // These bands are already in fixed; adding their height again would count them twice.
    if (band == columns || band == footer || band->RepeatOnNewPage()) continue;
    if (band->Height() + fixed > usable)
      Refuse(source, "the band " + band->Name() + " does not fit on a page");
  }
  if (fixed > usable) {
    Refuse(source,
           "the column headers, the page footer and the repeated group headers do not fit "
           "on a page");
  }
}

#include "qr/ReportDefinition.h"

#include <fstream>
#include <sstream>

#include "vcl/Properties.h"

const TMetaClass& TReportDefinition::StaticClass() {
  static const TMetaClass meta(
      "TReportDefinition", &TComponent::StaticClass(), &CreateComponent<TReportDefinition>,
      [](TMetaClass& m) {
        m.Property("ReportCode",
                   props::Text(&TReportDefinition::ReportCode, &TReportDefinition::SetReportCode));
        m.Property("Title", props::Text(&TReportDefinition::Title, &TReportDefinition::SetTitle));
      });
  return meta;
}

std::unique_ptr<TReportDefinition> TReportDefinition::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EReadError(AnsiString::FromUtf8("Cannot read the report definition " + file));
  std::stringstream text;
  text << in.rdbuf();
  auto definition = std::make_unique<TReportDefinition>(nullptr);
  ReadComponentText(*definition, text.str(), file);
  return definition;
}

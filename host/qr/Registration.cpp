// The report classes that definitions may name, registered when the library is loaded.
#include "qr/ReportBands.h"
#include "qr/ReportChart.h"
#include "qr/ReportDesignerDialog.h"
#include "qr/ReportElements.h"
#include "qr/ReportPicture.h"
#include "vcl/TypeInfo.h"

namespace {
const bool kRegistered = [] {
  for (const TMetaClass* meta :
       {&TReportDesignerDialog::StaticClass(), &TReportBand::StaticClass(),
        &TReportLabel::StaticClass(), &TReportField::StaticClass(), &TReportTotal::StaticClass(),
        &TReportParameter::StaticClass(), &TReportSystemData::StaticClass(),
        &TReportChart::StaticClass(), &TReportPicture::StaticClass()}) {
    RegisterClass(*meta);
  }
  return true;
}();
}  // namespace

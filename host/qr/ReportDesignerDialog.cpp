#include "qr/ReportDesignerDialog.h"

#include "vcl/Properties.h"

const TMetaClass& TReportDesignerDialog::StaticClass() {
  static const TMetaClass meta("TReportDesignerDialog", &TComponent::StaticClass(),
                               &CreateComponent<TReportDesignerDialog>, [](TMetaClass& m) {
                                 m.Property(
                                     "BeforeGetQueryParams",
                                     props::Event(&TReportDesignerDialog::BeforeGetQueryParams));
                                 m.Property("Left", props::Ignored());
                                 m.Property("Top", props::Ignored());
                               });
  return meta;
}

namespace {
const bool kRegistered = [] {
  RegisterClass(TReportDesignerDialog::StaticClass());
  return true;
}();
}  // namespace

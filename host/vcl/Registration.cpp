// The classes that definitions may name, registered when the library is loaded.
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Mask.h"
#include "vcl/Properties.h"
#include "vcl/StdCtrls.h"

namespace props {
TPropertyInfo Ignored() {
  return {[](TComponent&, const TDfmValue&, TReader&) {}, nullptr};
}
}  // namespace props

namespace {
const bool kRegistered = [] {
  for (const TMetaClass* meta :
       {&TLabel::StaticClass(), &TEdit::StaticClass(), &TGroupBox::StaticClass(),
        &TRadioButton::StaticClass(), &TComboBox::StaticClass(), &TPanel::StaticClass(),
        &TBevel::StaticClass(), &TSpeedButton::StaticClass(), &TMaskEdit::StaticClass()}) {
    RegisterClass(*meta);
  }
  return true;
}();
}  // namespace

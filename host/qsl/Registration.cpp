// The component library's classes that definitions may name.
#include "qsl/ADOIBQuery.h"
#include "qsl/BtnPesquisa.h"
#include "qsl/DateEditPlus.h"
#include "qsl/Messages.h"
#include "vcl/TypeInfo.h"

namespace {
// The constant is there only so that its initializer runs the loop during static initialization,
// which registers the classes before main code reads a definition that names them.
const bool kRegistered = [] {
  for (const TMetaClass* meta :
       {&TBtnPesquisa::StaticClass(), &TButtonFlat::StaticClass(), &TDateEditPlus::StaticClass(),
        &TMessages::StaticClass(), &TADOIBQuery::StaticClass(), &TADOIBStringField::StaticClass(),
        &TADOIBFloatField::StaticClass()}) {
    RegisterClass(*meta);
  }
  return true;
}();
}  // namespace

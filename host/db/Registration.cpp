// The data-access classes that definitions may name.
#include "db/DataSource.h"
#include "db/Fields.h"
#include "vcl/TypeInfo.h"

namespace {
const bool kRegistered = [] {
  for (const TMetaClass* meta :
       {&TDataSource::StaticClass(), &TStringField::StaticClass(), &TFloatField::StaticClass()}) {
    RegisterClass(*meta);
  }
  return true;
}();
}  // namespace

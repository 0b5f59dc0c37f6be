/*
 * Gives parameters their values and data types and keeps the collection that finds them by name.
 * SetValue leaves a known type alone, while the typed setters replace it. Lookups walk the list
 * from its start, so of two parameters with the same name the first is found.
 */
#include "db/Params.h"

#include <algorithm>

#include "rtl/Exceptions.h"

TParam::TParam(const AnsiString& name, TFieldType dataType, TParamType paramType)
    : name_(name), dataType_(dataType), paramType_(paramType) {}

namespace {
TFieldType TypeOfValue(const Variant& value) {
  if (value.IsText()) return TFieldType::ftString;
  if (value.IsNumber()) return TFieldType::ftFloat;
  if (value.IsBool()) return TFieldType::ftBoolean;
  if (value.IsDateTime()) return TFieldType::ftDateTime;
  return TFieldType::ftUnknown;
}
}  // namespace

void TParam::SetValue(const Variant& value) {
  // A value of none of the kinds that TypeOfValue tests leaves the type unknown, so a later one
  // can still set it.
  if (dataType_ == TFieldType::ftUnknown) dataType_ = TypeOfValue(value);
  value_ = value;
}

void TParam::SetAsString(const AnsiString& value) {
  dataType_ = TFieldType::ftString;
  value_ = Variant(value);
}

void TParam::SetAsDateTime(TDateTime value) {
  dataType_ = TFieldType::ftDateTime;
  value_ = value.IsNull() ? Variant() : Variant(value);
}

TParam* TParams::FindParam(const AnsiString& name) const {
  for (const auto& param : items_) {
    if (SameText(param->Name(), name)) return param.get();
  }
  return nullptr;
}

TParam* TParams::ParamByName(const AnsiString& name) const {
  TParam* param = FindParam(name);
  if (!param)
    throw EDatabaseError(AnsiString::FromUtf8("Parâmetro '") + name +
                         AnsiString::FromUtf8("' não encontrado."));
  return param;
}

TParam* TParams::CreateParam(TFieldType dataType, const AnsiString& name, TParamType paramType) {
  items_.push_back(std::make_unique<TParam>(name, dataType, paramType));
  return items_.back().get();
}

// The order of names does not reorder what is held: B, A matched to a, C, b gives B, A, C.
void TParams::MatchNames(const std::vector<AnsiString>& names) {
  auto named = [&names](const std::unique_ptr<TParam>& param) {
    return std::any_of(names.begin(), names.end(),
                       [&param](const AnsiString& name) { return SameText(name, param->Name()); });
  };
  items_.erase(
      std::remove_if(items_.begin(), items_.end(), [&](const auto& p) { return !named(p); }),
      items_.end());
  for (const AnsiString& name : names) {
    // FindParam also sees the parameters just added, so a name repeated in names, even in another
    // case, makes one parameter.
    if (!FindParam(name)) CreateParam(TFieldType::ftUnknown, name, TParamType::ptUnknown);
  }
}

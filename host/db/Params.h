#pragma once
// Query parameters: a named value with the data type it is bound as, in a collection looked up by
// name.
#include <memory>
#include <vector>

#include "db/FieldTypes.h"
#include "rtl/Variant.h"

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam {
 public:
  TParam(const AnsiString& name, TFieldType dataType, TParamType paramType);

  const AnsiString& Name() const { return name_; }
  TFieldType DataType() const { return dataType_; }
  TParamType ParamType() const { return paramType_; }

  bool IsNull() const { return value_.IsNull(); }
  void Clear() { value_ = Variant(); }
  const Variant& Value() const { return value_; }
  // Keeps the declared data type; a parameter without one takes the type of the value.
  void SetValue(const Variant& value);
  AnsiString AsString() const { return value_.AsText(); }
  // Makes the parameter a string parameter.
  void SetAsString(const AnsiString& value);
  // Makes the parameter a date-time parameter; a null date makes it null.
  void SetAsDateTime(TDateTime value);

 private:
  AnsiString name_;
  TFieldType dataType_;
  TParamType paramType_;
  Variant value_;
};

class TParams {
 public:
  TParams() = default;
  TParams(const TParams&) = delete;
  TParams& operator=(const TParams&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TParam* Items(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  // The parameter of that name, compared without regard to case, or null.
  TParam* FindParam(const AnsiString& name) const;
  // Throws EDatabaseError when no parameter has that name.
  TParam* ParamByName(const AnsiString& name) const;
  TParam* CreateParam(TFieldType dataType, const AnsiString& name, TParamType paramType);
  // Makes the collection hold exactly these names: the parameters it holds of them keep their
  // place, type and value, the others go, and the names it lacks are added at the end, untyped.
  void MatchNames(const std::vector<AnsiString>& names);
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TParam>> items_;
};

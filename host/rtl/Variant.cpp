#include "rtl/Variant.h"

#include <cstdio>
#include <cstdlib>

#include "rtl/Exceptions.h"

void Variant::AssignText(std::string_view bytes) {
  if (auto* text = std::get_if<AnsiString>(&value_)) {
    text->Assign(bytes);
  } else {
    value_ = AnsiString(bytes);
  }
}

AnsiString Variant::AsText() const {
  if (const auto* text = std::get_if<AnsiString>(&value_)) return *text;
  if (const auto* number = std::get_if<double>(&value_)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", *number);
    return AnsiString(buf);
  }
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? "True" : "False";
  if (const auto* when = std::get_if<TDateTime>(&value_)) return when->DateTimeString();
  return {};
}

double Variant::AsNumber() const {
  if (const auto* number = std::get_if<double>(&value_)) return *number;
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? -1 : 0;
  if (const auto* when = std::get_if<TDateTime>(&value_)) return when->Value();
  if (const auto* text = std::get_if<AnsiString>(&value_)) {
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (text->IsEmpty() || *end != '\0') {
      throw EConvertError("'" + *text + AnsiString::FromUtf8("' não é um número válido."));
    }
    return value;
  }
  return 0;
}

TDateTime Variant::AsDateTime() const {
  if (const auto* when = std::get_if<TDateTime>(&value_)) return *when;
  return TDateTime(AsNumber());
}

bool Variant::AsBool() const {
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag;
  return AsNumber() != 0;
}

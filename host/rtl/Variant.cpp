/*
 * Reads the one value a Variant holds as text, number, date-time or truth. AsDateTime and AsBool
 * return their own kind directly and leave the others to AsNumber, so text that is no number
 * throws EConvertError from them too. Null reads as empty text or zero.
 */
#include "rtl/Variant.h"

#include <charconv>

#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"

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
    // Fifteen significant digits, as printf's "%.15g" in the C locale: 0.1 + 0.2 writes "0.3".
    char buf[32];
    // to_chars writes no terminating NUL; the returned ptr marks the end.
    return AnsiString(std::string(
        buf, std::to_chars(buf, buf + sizeof buf, *number, std::chars_format::general, 15).ptr));
  }
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? "True" : "False";
  if (const auto* when = std::get_if<TDateTime>(&value_)) return when->DateTimeString();
  return {};
}

double Variant::AsNumber() const {
  if (const auto* number = std::get_if<double>(&value_)) return *number;
  // True counts as -1, not 1, so sums and comparisons of numbers see a negative value.
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? -1 : 0;
  if (const auto* when = std::get_if<TDateTime>(&value_)) return when->Value();
  if (const auto* text = std::get_if<AnsiString>(&value_)) {
    const std::optional<double> value = ParseDecimal(text->bytes());
    if (!value)
      throw EConvertError("'" + *text + AnsiString::FromUtf8("' não é um número válido."));
    return *value;
  }
  return 0;
}

TDateTime Variant::AsDateTime() const {
  if (const auto* when = std::get_if<TDateTime>(&value_)) return *when;
  return TDateTime(AsNumber());
}

bool Variant::AsBool() const {
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag;
  // Text goes by its number: "0.0" is false, "2" is true, and "True", as AsText writes it, throws.
  return AsNumber() != 0;
}

#pragma once
// A value of one of the kinds the platform passes around untyped: null, text, number, date-time.
#include <variant>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

class Variant {
 public:
  Variant() = default;
  Variant(AnsiString text) : value_(std::move(text)) {}
  Variant(const char* text) : value_(AnsiString(text)) {}
  Variant(double number) : value_(number) {}
  Variant(int number) : value_(static_cast<double>(number)) {}
  Variant(bool flag) : value_(flag) {}
  Variant(TDateTime when) : value_(when) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsText() const { return std::holds_alternative<AnsiString>(value_); }
  bool IsNumber() const { return std::holds_alternative<double>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsDateTime() const { return std::holds_alternative<TDateTime>(value_); }

  // A number with a point and up to 15 significant digits ("1234.5", "1e+20"), the same in every
  // locale; a date-time as dd/mm/yyyy[ hh:mm:ss]; null as the empty text.
  AnsiString AsText() const;
  // Text reads as ParseDecimal reads it ("1234.5", "-2", "1e-05"); EConvertError for other text.
  double AsNumber() const;
  TDateTime AsDateTime() const;
  bool AsBool() const;

  // Makes the value that text, in the room of the text it holds, if it holds one: a value read
  // again and again, row after row, keeps its room.
  void AssignText(std::string_view bytes);

  friend bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

 private:
  std::variant<std::monostate, AnsiString, double, bool, TDateTime> value_;
};

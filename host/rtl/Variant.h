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

  AnsiString AsText() const;  // a date-time as dd/mm/yyyy[ hh:mm:ss]; null as the empty text
  double AsNumber() const;    // throws EConvertError for text that is no number
  TDateTime AsDateTime() const;
  bool AsBool() const;

  // Makes the value that text, in the room of the text it holds, if it holds one: a value read
  // again and again, row after row, keeps its room.
  void AssignText(std::string_view bytes);

  friend bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

 private:
  std::variant<std::monostate, AnsiString, double, bool, TDateTime> value_;
};

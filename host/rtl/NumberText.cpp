#include "rtl/NumberText.h"

#include <charconv>
#include <system_error>

namespace {
// from_chars takes a '-' of its own but no '+'.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}
}  // namespace

std::optional<long long> ParseInteger(std::string_view text, long long min, long long max,
                                      int base) {
  if (base == 10) text = WithoutPlus(text);
  if (text.empty() || (base != 10 && text[0] == '-')) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ParseDecimal(std::string_view text) {
  text = WithoutPlus(text);
  // from_chars would also take "inf", "nan" and a point alone; none of them is a decimal number.
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string DecimalText(double value) {
  char buffer[32];  // the longest shortest form, "-2.2250738585072014e-308", is 24 characters
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

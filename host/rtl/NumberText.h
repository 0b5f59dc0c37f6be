#pragma once
// Numbers read from text and written back: the whole text or nothing, checked against a range,
// the same in every locale.
#include <optional>
#include <string>
#include <string_view>

// A whole number written in digits of the base (10 or 16), with a leading '-' or '+' in base 10,
// from min to max; nothing for any other text, an empty one included.
std::optional<long long> ParseInteger(std::string_view text, long long min, long long max,
                                      int base = 10);
// A decimal number (digits with an optional sign, point and exponent, "1.5", "-2", "1e-05")
// that a double holds as a finite value; nothing for any other text, and for a value too large
// or too small for a double.
std::optional<double> ParseDecimal(std::string_view text);
// The shortest text that ParseDecimal reads back to the same double; value is finite.
std::string DecimalText(double value);

/*
 * Turns numbers into Brazilian text and ISO date texts into date-times. Both number forms share
 * one routine, which lets to_chars do the rounding and then only rearranges its digits.
 * RoundedAsPrinted makes the same to_chars call and reads the digits back, so its value agrees
 * with the printed text. Dates are checked by shape first, then against the calendar.
 */
#include "rtl/BrazilianFormat.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {
// The number as to_chars writes it, rewritten in one pass with the Brazilian marks.
AnsiString Format(double value, int decimals, bool grouped) {
  // Room for the 309 whole digits of the largest double, a sign, a point and 89 decimals.
  char digits[400];
  const char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                                  decimals < 0 ? kMaxOwnDecimals : decimals)
                        .ptr;
  const char* begin = digits;
  const bool negative = *begin == '-';
  if (negative) ++begin;
  const char* point = std::find(begin, end, '.');
  const char* fractionEnd = end;
  // Only a number with its own decimals loses zeros: "0.125000" ends as "0.125", and "2.000000"
  // keeps no fraction, so no comma is written.
  if (decimals < 0 && point != end) {
    while (fractionEnd > point + 1 && fractionEnd[-1] == '0') --fractionEnd;
  }
  const char* fraction = point == end ? end : point + 1;
  // The test reads the rounded digits, not the value: -0.004 at two decimals arrives as "-0.00"
  // and leaves as "0,00".
  const auto zero = [](char c) { return c == '0'; };
  // A value that rounds to zero prints without a sign.
  const bool signShown =
      negative && !(std::all_of(begin, point, zero) && std::all_of(fraction, fractionEnd, zero));
  std::string out;
  const auto length = static_cast<std::size_t>(end - digits);
  out.reserve(length + length / 3 + 2);
  if (signShown) out += '-';
  const auto whole = static_cast<std::size_t>(point - begin);
  for (std::size_t i = 0; i < whole; ++i) {
    // A dot goes in wherever a multiple of three digits remains: 1234567 gets one with six left
    // and one with three left, "1.234.567".
    if (grouped && i > 0 && (whole - i) % 3 == 0) out += '.';
    out += begin[i];
  }
  if (fraction < fractionEnd) {
    out += ',';
    out.append(fraction, fractionEnd);
  }
  return AnsiString(std::move(out));
}

// Does not check the length itself; the caller must have made sure that from + count lies within
// the text.
bool DigitsAt(const std::string& s, std::size_t from, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}
}  // namespace

AnsiString FormatNumber(double value, int decimals) {
  return Format(value, decimals, true);
}

double RoundedAsPrinted(double value, int decimals) {
  char digits[400];
  const char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                                  decimals < 0 ? kMaxOwnDecimals : decimals)
                        .ptr;
  double rounded = 0;
  std::from_chars(digits, end, rounded, std::chars_format::fixed);
  // Negative zero equals 0 too, so it comes back as plain 0.
  return rounded == 0 ? 0 : rounded;
}

AnsiString FormatPlainNumber(double value, int decimals) {
  return Format(value, decimals, false);
}

bool ParseIsoDate(const AnsiString& text, TDateTime& when) {
  const std::string& s = text.bytes();
  // Ten bytes of date, a separator and eight of time; with the size settled, the fixed offsets
  // below stay in range.
  const bool withTime = s.size() == 19;
  if (s.size() != 10 && !withTime) return false;
  int year = 0, month = 0, day = 0;
  if (!DigitsAt(s, 0, 4, year) || s[4] != '-' || !DigitsAt(s, 5, 2, month) || s[7] != '-' ||
      !DigitsAt(s, 8, 2, day)) {
    return false;
  }
  TDateTime date;
  if (!TDateTime::TryEncodeDate(year, month, day, date)) return false;
  if (!withTime) {
    when = date;
    return true;
  }
  int hour = 0, minute = 0, second = 0;
  if ((s[10] != ' ' && s[10] != 'T') || !DigitsAt(s, 11, 2, hour) || s[13] != ':' ||
      !DigitsAt(s, 14, 2, minute) || s[16] != ':' || !DigitsAt(s, 17, 2, second) || hour > 23 ||
      minute > 59 || second > 59) {
    return false;
  }
  // Seconds become a fraction of the day: 06:00:00 is 21600 / 86400 = 0.25.
  when = TDateTime(date.Value() + (hour * 3600 + minute * 60 + second) / 86400.0);
  return true;
}

// A time of midnight is dropped from the result, because DateTimeString omits a zero time.
bool IsoDateAsBrazilian(const AnsiString& text, AnsiString& brazilian) {
  TDateTime when;
  if (!ParseIsoDate(text, when)) return false;
  brazilian = when.DateTimeString();
  return true;
}

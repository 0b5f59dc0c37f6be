/*
 * Turns numbers into text with a decimal comma and optional thousand dots, and reads ISO dates.
 * Both number functions share Format, which has std::to_chars write the digits and then rearranges
 * that text, so the locale plays no part. A negative count of decimals asks for as many as the
 * value needs, up to kMaxOwnDecimals. The date reader works on fixed positions and reports bad
 * input by returning false, leaving its output untouched.
 */
#include "qr/BrazilianFormat.h"

#include <charconv>
#include <string>

namespace {
std::string GroupThousands(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The dot goes where the digits still to come are a multiple of three: in 1234567 that is
    // before the 2 and before the 5, which gives 1.234.567.
    if (i > 0 && (n - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

bool AllZeros(const std::string& digits) {
  return digits.find_first_not_of('0') == std::string::npos;
}

AnsiString Format(double value, int decimals, bool grouped) {
  const int shown = decimals < 0 ? kMaxOwnDecimals : decimals;
  char buffer[512];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, shown);
  std::string text(buffer, written.ptr);
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  if (decimals < 0) {
    // Only trailing zeros go: 2.500 keeps the 5, and 3.000 keeps nothing, so that no comma
    // follows.
    const std::size_t last = fraction.find_last_not_of('0');
    fraction = last == std::string::npos ? std::string() : fraction.substr(0, last + 1);
  }
  // A value that rounds to zero prints without a sign.
  const bool signShown = negative && !(AllZeros(whole) && AllZeros(fraction));
  std::string out = (signShown ? "-" : "") + (grouped ? GroupThousands(whole) : whole);
  if (!fraction.empty()) out += "," + fraction;
  return AnsiString(std::move(out));
}

bool DigitsAt(const std::string& s, std::size_t from, std::size_t count, int& value) {
  // Does not check the length itself; the caller must know that from + count lies within s.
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

AnsiString FormatPlainNumber(double value, int decimals) {
  return Format(value, decimals, false);
}

bool ParseIsoDate(const AnsiString& text, TDateTime& when) {
  const std::string& s = text.bytes();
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
  // 18:00:00 is 64800 seconds, which adds 0.75 to the day.
  when = TDateTime(date.Value() + (hour * 3600 + minute * 60 + second) / 86400.0);
  return true;
}

bool IsoDateAsBrazilian(const AnsiString& text, AnsiString& brazilian) {
  TDateTime when;
  if (!ParseIsoDate(text, when)) return false;
  brazilian = when.DateTimeString();
  return true;
}

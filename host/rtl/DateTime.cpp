/*
 * Converts between calendar dates and a count of days held in a double. Encoding counts the days
 * since year 1 and subtracts the epoch's offset; decoding adds it back and searches for the year
 * and the month. The text forms are all built from DecodeDate and DecodeTime, so they share their
 * rounding. A null is a NaN, which must be tested with IsNull before decoding.
 */
#include "rtl/DateTime.h"

#include <cmath>
#include <cstdio>

#include "rtl/Ascii.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"

namespace {
// Days from 1/1/0001 to 30/12/1899 in the proleptic Gregorian calendar.
constexpr long kEpochOffset = 693594;

// One-based: 1/1/0001 is day 1. For 1/1/1900 it gives 693596, which less the epoch's offset is 2.
long DaysFromCivil(int y, int m, int d) {
  long days = 0;
  const int y1 = y - 1;
  days = 365L * y1 + y1 / 4 - y1 / 100 + y1 / 400;
  for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
  return days + d;
}
}  // namespace

bool TryStrToDate(const AnsiString& text, TDateTime& date) {
  const std::string_view t = text.bytes();
  if (t.size() != 10 || t[2] != '/' || t[5] != '/') return false;
  // Only plain digits pass, so a sign or a blank is turned away before the numbers are read.
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!Ascii::IsDigit(t[i])) return false;
  }
  const auto day = static_cast<int>(*ParseInteger(t.substr(0, 2), 0, 99));
  const auto month = static_cast<int>(*ParseInteger(t.substr(3, 2), 0, 99));
  const auto year = static_cast<int>(*ParseInteger(t.substr(6, 4), 0, 9999));
  return TDateTime::TryEncodeDate(year, month, day, date);
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  // The month must be 1 to 12; TryEncodeDate tests it before calling here.
  return kDays[month - 1];
}

TDateTime TDateTime::Null() {
  // NaN equals nothing, itself included, so two nulls compare as different.
  return TDateTime(std::nan(""));
}

bool TDateTime::IsNull() const {
  return std::isnan(days_);
}

bool TDateTime::TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    return false;
  }
  result = TDateTime(static_cast<double>(DaysFromCivil(year, month, day) - kEpochOffset));
  return true;
}

TDateTime TDateTime::EncodeDate(int year, int month, int day) {
  TDateTime result;
  if (!TryEncodeDate(year, month, day, result))
    throw EConvertError(AnsiString::FromUtf8("Data inválida."));
  return result;
}

void TDateTime::DecodeDate(int& year, int& month, int& day) const {
  // Floor, not truncation, keeps times before the epoch on their own day: -0.25 is 29/12/1899 at
  // 18:00.
  long n = static_cast<long>(std::floor(days_)) + kEpochOffset;  // days since 1/1/0001, one-based
  // No year is longer than 366 days, so this first guess is never too late and the loop only has
  // to move forward.
  int y = static_cast<int>(n / 366) + 1;
  while (DaysFromCivil(y + 1, 1, 1) <= n) ++y;
  long rest = n - DaysFromCivil(y, 1, 1) + 1;
  // The rest is the day of the year: 60 in a common year loses 31, then 28, and leaves 1 March.
  int m = 1;
  while (rest > DaysInMonth(y, m)) rest -= DaysInMonth(y, m++);
  year = y;
  month = m;
  day = static_cast<int>(rest);
}

void TDateTime::DecodeTime(int& hour, int& minute, int& second) const {
  const double fraction = days_ - std::floor(days_);
  // Rounded because most times have no exact binary fraction; truncating could lose a second.
  long secs = std::lround(fraction * 86400.0);
  // A fraction just below a whole day would round to hour 24, so it is held at 23:59:59.
  if (secs >= 86400) secs = 86399;
  hour = static_cast<int>(secs / 3600);
  minute = static_cast<int>((secs / 60) % 60);
  second = static_cast<int>(secs % 60);
}

// Works on rounded seconds, so a fraction under half a second counts as no time.
bool TDateTime::HasTime() const {
  int h = 0, m = 0, s = 0;
  DecodeTime(h, m, s);
  return h != 0 || m != 0 || s != 0;
}

int TDateTime::DayOfWeek() const {
  // 30/12/1899 was a Saturday.
  const long n = static_cast<long>(std::floor(days_));
  // The added 7 lifts the negative remainders of days before the epoch. Day 0 gives 6 + 1 = 7,
  // Saturday; day 2 gives 2, Monday.
  return static_cast<int>(((n % 7) + 7 + 6) % 7) + 1;
}

AnsiString TDateTime::DateString() const {
  int y = 0, m = 0, d = 0;
  DecodeDate(y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  return AnsiString(buf);
}

std::string TDateTime::IsoText(bool withTime) const {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  DecodeDate(year, month, day);
  DecodeTime(hour, minute, second);
  char text[32];
  if (withTime) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  }
  return text;
}

AnsiString TDateTime::DateTimeString() const {
  if (!HasTime()) return DateString();
  int h = 0, mi = 0, s = 0;
  DecodeTime(h, mi, s);
  char buf[16];
  std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", h, mi, s);
  return DateString() + AnsiString(buf);
}

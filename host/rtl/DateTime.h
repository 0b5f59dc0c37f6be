#pragma once
// A date and time as the platform counts it: days since 30/12/1899, the time as the fraction.
#include "rtl/AnsiString.h"

class TDateTime {
 public:
  TDateTime() = default;
  explicit TDateTime(double days) : days_(days) {}
  // The date-time that holds no date, as an empty date field yields.
  static TDateTime Null();
  bool IsNull() const;
  static TDateTime EncodeDate(int year, int month, int day);  // throws EConvertError
  static bool TryEncodeDate(int year, int month, int day, TDateTime& result);
  void DecodeDate(int& year, int& month, int& day) const;
  void DecodeTime(int& hour, int& minute, int& second) const;
  double Value() const { return days_; }
  bool HasTime() const;
  int DayOfWeek() const;              // 1 Sunday .. 7 Saturday
  AnsiString DateString() const;      // dd/mm/yyyy
  AnsiString DateTimeString() const;  // dd/mm/yyyy, with " hh:mm:ss" when it has a time
  // yyyy-mm-dd, with " hh:mm:ss" when withTime: the form the database engines read.
  std::string IsoText(bool withTime) const;

  friend bool operator==(TDateTime a, TDateTime b) { return a.days_ == b.days_; }
  friend bool operator<(TDateTime a, TDateTime b) { return a.days_ < b.days_; }
  friend bool operator>=(TDateTime a, TDateTime b) { return a.days_ >= b.days_; }

 private:
  double days_ = 0;
};

// A date written dd/mm/yyyy that exists; false for any other text, date left as it was.
bool TryStrToDate(const AnsiString& text, TDateTime& date);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

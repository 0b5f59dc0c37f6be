#pragma once
// What an element prints, with its kind kept: a number with the decimals it prints with, a date, a
// text, or nothing. The pages print its text; a spreadsheet keeps the number or the date.
#include "rtl/DateTime.h"

struct TReportValue {
  enum class TKind { vkEmpty, vkText, vkNumber, vkDate };

  AnsiString text;    // vkText
  double number = 0;  // vkNumber
  TDateTime date;     // vkDate
  TKind kind = TKind::vkEmpty;
  int decimals = -1;  // vkNumber; below 0 its own decimals, at most kMaxOwnDecimals

  // Nothing when the text is empty.
  static TReportValue Text(AnsiString text);
  static TReportValue Number(double number, int decimals);
  static TReportValue Date(TDateTime date);

  bool IsEmpty() const { return kind == TKind::vkEmpty; }
  // As the pages print it: a number in the Brazilian form, a date as dd/mm/yyyy with its time when
  // it has one.
  AnsiString Printed() const;
};

#pragma once
// Numbers and dates as Brazilian reports print them: a dot between thousands and a comma before
// the decimals; the day, the month and the year.
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

// The most decimals a number printed with its own decimals shows.
constexpr int kMaxOwnDecimals = 6;

// The number rounded to that many decimals ("1.234,56", "-0,50"). With decimals below 0 the number
// shows its own decimals, at most kMaxOwnDecimals, without trailing zeros ("1.234", "0,125").
AnsiString FormatNumber(double value, int decimals);
// The number that prints so: the value rounded as FormatNumber rounds it, so that a spreadsheet's
// cells add up to the totals the report prints (0 for a value that rounds to zero).
double RoundedAsPrinted(double value, int decimals);
// The same without the dots between thousands ("1234,56"), as a spreadsheet reads a number from
// text.
AnsiString FormatPlainNumber(double value, int decimals);

// A date written as ISO text ("2025-01-31", with " hh:mm:ss" or "Thh:mm:ss" after it), as an
// engine that keeps dates as text gives them; false for any other text.
bool ParseIsoDate(const AnsiString& text, TDateTime& when);

// An ISO date text in the form dd/mm/yyyy, with its time when it has one; false for any other
// text.
bool IsoDateAsBrazilian(const AnsiString& text, AnsiString& brazilian);

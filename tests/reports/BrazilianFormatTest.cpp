// Numbers and dates in the Brazilian form that reports print.
#include <gtest/gtest.h>

#include "rtl/BrazilianFormat.h"

namespace {
// Two tables of cases go through FormatNumber and IsoDateAsBrazilian, and the UTF-8 text that
// comes out is compared with the expected one. A date case checks the returned flag first and the
// printed text only when the flag should be true.
TEST(BrazilianFormat, NumbersGroupThousandsWithDotsAndTakeACommaBeforeTheDecimals) {
  struct Case {
    double value;
    int decimals;
    const char* printed;
  };
  // With -1 for decimals a value prints just the places it needs: 12 gives 12, 0.125 gives 0,125,
  // and 1/3 stops at six. A sign goes when rounding leaves zero, so -0.001 at two places prints
  // 0,00.
  const Case cases[] = {
      {1234.56, 2, "1.234,56"},
      {1234567.891, 3, "1.234.567,891"},
      {-1234.5, 2, "-1.234,50"},
      {-0.5, 2, "-0,50"},
      {-0.001, 2, "0,00"},
      {999.999, 2, "1.000,00"},
      {0, 0, "0"},
      {100, 0, "100"},
      {1000, 0, "1.000"},
      {123456, 0, "123.456"},
      {12, -1, "12"},
      {0.125, -1, "0,125"},
      {1e6, -1, "1.000.000"},
      {-2.5, -1, "-2,5"},
      {1.0 / 3, -1, "0,333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    EXPECT_EQ(FormatNumber(c.value, c.decimals).ToUtf8(), c.printed);
  }
}

TEST(BrazilianFormat, IsoDatesTurnIntoDayMonthAndYearAndOtherTextsStayAsTheyAre) {
  struct Case {
    const char* text;
    const char* printed;  // null: not a date
  };
  // A time of midnight is dropped, and 29 February passes in 2024, a leap year, but not in 2025.
  const Case cases[] = {
      {"2025-01-31", "31/01/2025"},
      {"2024-02-29", "29/02/2024"},
      {"2025-03-04 10:30:05", "04/03/2025 10:30:05"},
      {"2025-03-04T00:00:00", "04/03/2025"},
      {"2025-02-29", nullptr},
      {"2025-13-01", nullptr},
      {"2025-1-31", nullptr},
      {"2025-01-31 25:00:00", nullptr},
      {"31/01/2025", nullptr},
      {"0001002", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AnsiString printed;
    const bool date = IsoDateAsBrazilian(c.text, printed);
    EXPECT_EQ(date, c.printed != nullptr);
    if (c.printed) {
      EXPECT_EQ(printed.ToUtf8(), c.printed);
    }
  }
}
}  // namespace

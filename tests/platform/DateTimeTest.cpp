// Dates as the platform counts them: days since 30/12/1899.
#include <gtest/gtest.h>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace {
TEST(DateTime, EncodesAndDecodesAcrossLeapYearsAndCenturies) {
  struct Case {
    int y, m, d;
    double days;
  };
  // Day 0 is 30/12/1899, so 1/1/1900 is day 2. From there 31 days of January and 28 of February
  // lead to 2 + 31 + 28 = 61 for 1/3/1900, which holds only if 1900 has no 29 February.
  const Case cases[] = {{1899, 12, 30, 0},    {1900, 1, 1, 2},      {1900, 3, 1, 61},
                        {2000, 2, 29, 36585}, {2024, 2, 29, 45351}, {2025, 12, 31, 46022}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    const TDateTime date = TDateTime::EncodeDate(c.y, c.m, c.d);
    EXPECT_EQ(date.Value(), c.days);
    int y = 0, m = 0, d = 0;
    date.DecodeDate(y, m, d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
}

TEST(DateTime, RefusesDaysThatDoNotExist) {
  TDateTime out;
  EXPECT_FALSE(TDateTime::TryEncodeDate(2025, 2, 31, out));
  EXPECT_FALSE(TDateTime::TryEncodeDate(2023, 2, 29, out));
  EXPECT_FALSE(TDateTime::TryEncodeDate(2025, 1, 0, out));
  EXPECT_FALSE(TDateTime::TryEncodeDate(2025, 13, 1, out));
  EXPECT_TRUE(TDateTime::TryEncodeDate(2024, 2, 29, out));
  // 1900 divides by 100 but not by 400, so it is no leap year. TryEncodeDate reports such a day by
  // returning false, EncodeDate by throwing.
  EXPECT_THROW(TDateTime::EncodeDate(1900, 2, 29), EConvertError);
}

TEST(DateTime, WritesDatesTheBrazilianWayAndKnowsTheWeekday) {
  const TDateTime date = TDateTime::EncodeDate(2026, 12, 18);
  EXPECT_EQ(date.DateString(), AnsiString("18/12/2026"));
  EXPECT_EQ(date.DayOfWeek(), 6);  // a Friday
  // The fraction is the time of day: half a day is 12:00:00. A whole value is written without a
  // time.
  EXPECT_EQ(TDateTime(date.Value() + 0.5).DateTimeString(), AnsiString("18/12/2026 12:00:00"));
  EXPECT_EQ(date.DateTimeString(), AnsiString("18/12/2026"));
}
}  // namespace

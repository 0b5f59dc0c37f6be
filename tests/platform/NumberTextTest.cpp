// Numbers read from text as a whole and within a range, and doubles written in the shortest form
// that reads back to the same value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "rtl/NumberText.h"

namespace {
// The limits belong to the valid range: 65535 is read and 65536 is not. Anything left over, before
// or after the digits, refuses the whole text, so "12abc" never yields 12.
TEST(NumberText, ReadsAWholeNumberOnlyWhenTheWholeTextIsOneInItsRange) {
  struct Case {
    const char* text;
    long long min, max;
    int base;
    std::optional<long long> value;
  };
  // One sign may lead in base 10, but none in base 16: "-1" is refused there although the range
  // starts at -255. The twenty nines overflow long long itself, so even the widest range gives no
  // value, not a wrapped or clamped one.
  const Case cases[] = {
      {"5432", 1, 65535, 10, 5432},
      {"+80", 1, 65535, 10, 80},
      {"65535", 1, 65535, 10, 65535},
      {"65536", 1, 65535, 10, std::nullopt},
      {"0", 1, 65535, 10, std::nullopt},
      {"abc", 1, 65535, 10, std::nullopt},
      {"", 1, 65535, 10, std::nullopt},
      {"12abc", 1, 65535, 10, std::nullopt},
      {" 12", 1, 65535, 10, std::nullopt},
      {"99999999999", 1, 65535, 10, std::nullopt},
      {"99999999999999999999", std::numeric_limits<long long>::min(),
       std::numeric_limits<long long>::max(), 10, std::nullopt},
      {"-12", -100, 100, 10, -12},
      {"+-12", -100, 100, 10, std::nullopt},
      {"+", -100, 100, 10, std::nullopt},
      {"FF", 0, 255, 16, 255},
      {"0a", 0, 255, 16, 10},
      {"-1", -255, 255, 16, std::nullopt},
      {"+1", 0, 255, 16, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInteger(c.text, c.min, c.max, c.base), c.value);
  }
}

TEST(NumberText, ReadsADecimalNumberThatADoubleHoldsFinite) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // A result that overflows to infinity (1e400) or vanishes to zero (1e-400) is refused, while
  // 5e-324, the smallest positive double, is still read.
  const Case cases[] = {
      {"1.5", 1.5},
      {"+1.5", 1.5},
      {"-2", -2},
      {"1e-05", 1e-5},
      {"1E+20", 1e20},
      {"5e-324", 5e-324},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e400", std::nullopt},
      {"1e-400", std::nullopt},
      {".", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
      {"", std::nullopt},
      {"1e", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDecimal(c.text), c.value);
  }
}

TEST(NumberText, WritesEveryFiniteDoubleShortestSoThatItReadsBackTheSame) {
  struct Case {
    double value;
    const char* text;
  };
  // The sum 0.1 + 0.2 needs all seventeen digits, because a shorter text would read back as a
  // neighbouring double.
  const Case cases[] = {{0.00001, "1e-05"}, {1e20, "1e+20"}, {0.1, "0.1"},
                        {100, "100"},       {-2.5, "-2.5"},  {0.1 + 0.2, "0.30000000000000004"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecimalText(c.value), c.text);
  }
  // Doubles of every size, drawn from their bits.
  std::mt19937_64 random(47100);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Infinities and NaN are among the random bit patterns. ParseDecimal gives no value for them,
    // so they cannot make the round trip.
    if (!std::isfinite(value)) continue;
    const std::string text = DecimalText(value);
    // A fatal assertion ends the test at the first mismatch instead of reporting up to 200000 of
    // them.
    ASSERT_EQ(ParseDecimal(text), value) << text;
  }
}
}  // namespace

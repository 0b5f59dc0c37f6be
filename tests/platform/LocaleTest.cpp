// Numbers and dates between text and values under each locale the outputs are compared under: the
// process's locale, which the toolkit takes from LANG, moves none of them.
#include <gtest/gtest.h>

#include "ProcessLocale.h"
#include "db/SqliteResultKinds.h"
#include "rtl/BrazilianFormat.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"
#include "rtl/Variant.h"

namespace {
// Each pass installs one locale before it converts anything, and the traces put the locale and the
// text into a failure's message. The same expected strings serve for every locale.
TEST(EveryLocale, AVariantReadsAndWritesANumberWithAPoint) {
  const struct {
    const char* text;
    double number;
  } reads[] = {{"1234.5", 1234.5}, {"-0.125", -0.125}, {"1e-05", 1e-5}, {"42", 42}};
  const struct {
    double number;
    // Variant writes at most fifteen significant digits, so 0.1 + 0.2 comes out as "0.3" and a
    // third as fifteen threes. A number written this way need not read back to the same double.
    const char* text;
  } writes[] = {{1234.5, "1234.5"},
                {0.1 + 0.2, "0.3"},
                {-0.125, "-0.125"},
                {1.0 / 3, "0.333333333333333"},
                {1e20, "1e+20"}};
  for (const std::string& name : TestLocales()) {
    SCOPED_TRACE(name);
    const TProcessLocale locale(name);
    for (const auto& r : reads) {
      SCOPED_TRACE(r.text);
      EXPECT_EQ(Variant(r.text).AsNumber(), r.number);
      EXPECT_EQ(ParseDecimal(r.text), r.number);
    }
    // A comma must be refused even under a locale whose decimal sign it is; read there, "1,5"
    // would mean 1.5 on one machine and fail on another. Empty text throws too, rather than
    // counting as zero.
    for (const char* text : {"1,5", "1.234,5", ""}) {
      SCOPED_TRACE(text);
      EXPECT_THROW(Variant(text).AsNumber(), EConvertError);
    }
    for (const auto& w : writes) {
      SCOPED_TRACE(w.text);
      EXPECT_EQ(Variant(w.number).AsText(), AnsiString(w.text));
    }
    EXPECT_EQ(DecimalText(0.1), "0.1");
  }
}

TEST(EveryLocale, ReportsWriteNumbersAndDatesTheBrazilianWay) {
  const TDateTime day = TDateTime::EncodeDate(2026, 2, 28);
  for (const std::string& name : TestLocales()) {
    SCOPED_TRACE(name);
    const TProcessLocale locale(name);
    EXPECT_EQ(FormatNumber(1234567.891, 2), AnsiString("1.234.567,89"));
    // With -1 for the decimals the number keeps those it has, 0,125, whereas a count pads: three
    // decimals turn -1234.5 into -1234,500.
    EXPECT_EQ(FormatNumber(0.125, -1), AnsiString("0,125"));
    EXPECT_EQ(FormatPlainNumber(-1234.5, 3), AnsiString("-1234,500"));
    // The value counts days, so the added 0.75 is 18 of 24 hours.
    EXPECT_EQ(TDateTime(day.Value() + 0.75).DateTimeString(), AnsiString("28/02/2026 18:00:00"));
    AnsiString brazilian;
    ASSERT_TRUE(IsoDateAsBrazilian("2026-02-28 18:00:00", brazilian));
    EXPECT_EQ(brazilian, AnsiString("28/02/2026 18:00:00"));
  }
}
// A statement's words are read whatever their letters: in tr_TR the C library's capital of 'i'
// is no 'I'.
TEST(EveryLocale, ASqlWordIsReadWhateverItsLetters) {
  for (const std::string& name : TestLocales()) {
    SCOPED_TRACE(name);
    const TProcessLocale locale(name);
    EXPECT_TRUE(NumericDeclaredType("integer"));
    EXPECT_TRUE(NumericDeclaredType("Int"));
    EXPECT_FALSE(NumericDeclaredType("varchar(10)"));
    EXPECT_TRUE(NumericExpression("cast(x as integer)"));
    // The list between select and from is split at its comma and each piece loses its surrounding
    // blanks.
    EXPECT_EQ(ResultExpressions("select a, min(b) from t"),
              (std::vector<std::string>{"a", "min(b)"}));
  }
}
}  // namespace

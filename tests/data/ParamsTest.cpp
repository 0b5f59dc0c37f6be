// Parameters: what each setter does to the data type and the value, and the collection's lookup
// by name.
#include <gtest/gtest.h>

#include <functional>

#include "db/Params.h"
#include "rtl/Exceptions.h"

namespace {
// One row of the setter table: the type a parameter starts with, the call made on it, and the
// type, null state and text expected afterwards.
struct SetterCase {
  const char* what;
  TFieldType declared;
  std::function<void(TParam&)> set;
  TFieldType typeAfter;
  bool nullAfter;
  // A null parameter also reads as "", so nullAfter is what tells a null from an empty text.
  const char* textAfter;
};

// A day above 12 makes the order of day and month visible in the expected "14/03/2025".
const TDateTime kDay = TDateTime::EncodeDate(2025, 3, 14);

// SetAsString and SetAsDateTime replace the declared type, while SetValue takes the type of its
// Variant only when the parameter is ftUnknown. So "T" given to a date parameter through SetValue
// leaves ftDateTime with the text "T", with no conversion to a date.
const SetterCase kSetters[] = {
    {"the string setter makes an untyped parameter a string", TFieldType::ftUnknown,
     [](TParam& p) { p.SetAsString("0001"); }, TFieldType::ftString, false, "0001"},
    {"the string setter makes a date parameter a string", TFieldType::ftDateTime,
     [](TParam& p) { p.SetAsString("T"); }, TFieldType::ftString, false, "T"},
    {"the empty text is a value, not a null", TFieldType::ftString,
     [](TParam& p) { p.SetAsString(""); }, TFieldType::ftString, false, ""},
    {"the Variant setter keeps the declared string type", TFieldType::ftString,
     [](TParam& p) { p.SetValue(Variant(AnsiString("01"))); }, TFieldType::ftString, false, "01"},
    {"the Variant setter keeps a declared date type", TFieldType::ftDateTime,
     [](TParam& p) { p.SetValue(Variant(AnsiString("T"))); }, TFieldType::ftDateTime, false, "T"},
    {"the Variant setter gives an untyped parameter the string type", TFieldType::ftUnknown,
     [](TParam& p) { p.SetValue(Variant(AnsiString(""))); }, TFieldType::ftString, false, ""},
    {"the Variant setter gives an untyped parameter the type of a number", TFieldType::ftUnknown,
     [](TParam& p) { p.SetValue(Variant(2.5)); }, TFieldType::ftFloat, false, "2.5"},
    {"the date-time setter makes a date-time parameter", TFieldType::ftString,
     [](TParam& p) { p.SetAsDateTime(kDay); }, TFieldType::ftDateTime, false, "14/03/2025"},
    {"a null date makes the parameter null", TFieldType::ftString,
     [](TParam& p) {
       // A new parameter is already null, so it first gets a value that the null date has to
       // clear.
       p.SetAsString("x");
       p.SetAsDateTime(TDateTime::Null());
     },
     TFieldType::ftDateTime, true, ""},
};

TEST(Param, EachSetterGivesItsTypeAndValue) {
  for (const SetterCase& c : kSetters) {
    SCOPED_TRACE(c.what);
    // A new parameter for each row keeps one setter's type and value out of the next row.
    TParam param("P", c.declared, TParamType::ptUnknown);
    // A declared type alone gives no value.
    EXPECT_TRUE(param.IsNull());
    c.set(param);
    EXPECT_EQ(param.DataType(), c.typeAfter);
    EXPECT_EQ(param.IsNull(), c.nullAfter);
    EXPECT_EQ(param.AsString(), AnsiString(c.textAfter));
    // Setters change the type and the value but leave the direction alone.
    EXPECT_EQ(param.ParamType(), TParamType::ptUnknown);
  }
}

TEST(Param, TheDateTimeSetterKeepsTheDate) {
  TParam param("P_DTVENDAINI", TFieldType::ftUnknown, TParamType::ptInput);
  param.SetAsDateTime(kDay);
  // Checks the stored Variant and not its text, since a date kept as a string could print the
  // same. The assertion stops the test before a value of another kind is read as a date.
  ASSERT_TRUE(param.Value().IsDateTime());
  EXPECT_EQ(param.Value().AsDateTime(), kDay);
}

TEST(Params, FindsParametersByNameWithoutRegardToCase) {
  TParams params;
  TParam* branch = params.CreateParam(TFieldType::ftString, "P_CDFILIAL", TParamType::ptUnknown);
  // A near name, one letter longer, which the lookups of P_CDFILIAL must not return.
  params.CreateParam(TFieldType::ftString, "P_TCDFILIAL", TParamType::ptUnknown);
  EXPECT_EQ(params.FindParam("p_cdfilial"), branch);
  EXPECT_EQ(params.ParamByName("P_CDFILIAL"), branch);
  // A name one letter short finds nothing: the whole name has to match. FindParam answers with
  // nullptr, where ParamByName throws.
  EXPECT_EQ(params.FindParam("P_CDFILIA"), nullptr);
  try {
    params.ParamByName("P_CDLOJA");
    FAIL() << "an unknown name was found";
  } catch (const EDatabaseError& e) {
    // Pos counts from 1 and gives 0 when the text is absent, so this requires the missing name in
    // the message.
    EXPECT_NE(e.Message().Pos("P_CDLOJA"), 0);
  }
}

TEST(Params, MatchingNamesKeepsHeldParametersInPlaceWithTheirTypeAndValue) {
  TParams params;
  params.CreateParam(TFieldType::ftString, "B", TParamType::ptUnknown)->SetAsString("b");
  params.CreateParam(TFieldType::ftDateTime, "GONE", TParamType::ptUnknown);
  params.CreateParam(TFieldType::ftString, "A", TParamType::ptInput)->SetAsString("a");
  // The held order is B, GONE, A. B and A stay in that order although the list names them the
  // other way round, GONE is dropped, and NEW is added at the end. "a" matches the held "A", which
  // keeps its own spelling.
  params.MatchNames({"a", "NEW", "B"});
  ASSERT_EQ(params.Count(), 3);
  EXPECT_EQ(params.Items(0)->Name(), AnsiString("B"));
  EXPECT_EQ(params.Items(0)->AsString(), AnsiString("b"));
  EXPECT_EQ(params.Items(1)->Name(), AnsiString("A"));
  EXPECT_EQ(params.Items(1)->ParamType(), TParamType::ptInput);
  EXPECT_EQ(params.Items(2)->Name(), AnsiString("NEW"));
  // An added name has no declared type yet, so it starts untyped and null.
  EXPECT_EQ(params.Items(2)->DataType(), TFieldType::ftUnknown);
  EXPECT_TRUE(params.Items(2)->IsNull());
}
}  // namespace

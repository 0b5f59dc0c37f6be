// The date field: typed through its mask, read as text, displayed text and date.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "qsl/DateEditPlus.h"
#include "qsl/Routines.h"
#include "vcl/Forms.h"

namespace {
// Each test gets its own application, form and field, rebuilt by SetUp. The form is declared after
// the application, so it is destroyed before it.
class DateEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    field = new TDateEditPlus(&form);
    field->SetParent(&form);
    field->SetNomeSemana({"Domingo", "Segunda", AnsiString::FromUtf8("Terça"), "Quarta", "Quinta",
                          "Sexta", AnsiString::FromUtf8("Sábado")});
  }
  void TypeDigits(const char* digits) {
    field->LineEdit()->setFocus();
    // Puts the cursor at the first mask position without selecting anything, so the digits fill
    // the blanks from the left.
    field->LineEdit()->home(false);
    QTest::keyClicks(field->LineEdit(), digits);
  }
  TApplication application;
  TForm form{&application};
  TDateEditPlus* field = nullptr;
};

TEST_F(DateEdit, ReadsWhatWasTypedThroughTheMask) {
  struct Case {
    const char* typed;
    const char* editText;
    bool valid;
  };
  const Case cases[] = {
      {"", "__/__/____", false},         {"29022024", "29/02/2024", true},
      {"31022025", "31/02/2025", false}, {"29022023", "29/02/2023", false},
      {"00012025", "00/01/2025", false}, {"12", "12/__/____", false},
      {"01011900", "01/01/1900", true},  {"31122026", "31/12/2026", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetText("");
    TypeDigits(c.typed);
    EXPECT_EQ(field->EditText().ToUtf8(), c.editText);
    EXPECT_EQ(field->IsDateValid(), c.valid);
    // "No date" is NaN, not zero: zero is itself a date, 30/12/1899.
    EXPECT_EQ(std::isnan(field->GetDate().Value()), !c.valid);
    // The text counts as empty only when nothing was typed. The half-typed "12" and the impossible
    // 31/02/2025 are not dates, yet their text is not empty, so a caller can tell a blank field
    // from a wrong one.
    EXPECT_EQ(EmptyString(field->Text()), *c.typed == '\0');
  }
}

TEST_F(DateEdit, AValidDateGivesItsDayAndWeekdayAndShowsInItsColour) {
  TypeDigits("18122026");
  EXPECT_EQ(field->GetDate(), TDateTime::EncodeDate(2026, 12, 18));
  EXPECT_EQ(field->WeekdayName(), AnsiString("Sexta"));
  EXPECT_EQ(field->Text(), AnsiString("18/12/2026"));
  EXPECT_EQ(field->LineEdit()->palette().color(QPalette::Text), QColor(0, 0, 255));
  field->SetText("");
  TypeDigits("31");
  // Text holds blanks at the unfilled positions, where EditText shows underscores, and keeps the
  // separators in place.
  EXPECT_EQ(field->Text(), AnsiString("31/  /    "));
  EXPECT_EQ(field->WeekdayName(), AnsiString());
  EXPECT_EQ(field->LineEdit()->palette().color(QPalette::Text), QColor(0, 0, 0));
}

TEST_F(DateEdit, TheCalendarButtonTakesNoFocus) {
  EXPECT_EQ(field->CalendarButton()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(field->FocusWidget(), field->LineEdit());
}
}  // namespace

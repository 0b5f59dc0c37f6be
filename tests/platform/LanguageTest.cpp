// One language: while the application object lives, what the toolkit shows itself speaks
// Brazilian Portuguese, and the date field's calendar is a Brazilian one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include "HostFixture.h"
#include "qsl/DateEditPlus.h"
#include "vcl/Forms.h"

namespace {
TEST(Language, TheToolkitsOwnTextsAreInPortuguese) {
  TApplication application;
  // The box is built while the application object lives, because its standard buttons take their
  // captions from the translation in force. The '&' that marks the Alt letter is removed before
  // comparing.
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                           QDialogButtonBox::Save | QDialogButtonBox::Close);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancelar");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().remove('&'), "Salvar");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text().remove('&'), "Fechar");
}

TEST(Language, NumbersDatesAndWeeksAreBrazilian) {
  TApplication application;
  // A QLocale built without arguments is the program's default locale, so these checks read what
  // the application object left there.
  const QLocale locale;
  EXPECT_EQ(locale.toString(1234567.5, 'f', 2), "1.234.567,50");
  EXPECT_EQ(locale.monthName(2), "fevereiro");
  // QLocale numbers the days from Monday as 1, even where the week starts on Sunday.
  EXPECT_EQ(locale.dayName(1), "segunda-feira");
  EXPECT_EQ(locale.firstDayOfWeek(), Qt::Sunday);
}

TEST(Language, TheCalendarStartsOnSundayWithoutWeekNumbersOnTheFieldsMonth) {
  TApplication application;
  TForm form(&application);
  auto* field = new TDateEditPlus(&form);
  field->SetParent(&form);
  field->SetText("14/02/2025");
  form.Widget()->show();
  field->CalendarButton()->click();
  Settle();
  // The calendar opens as a popup of its own, so it is found through the application and not among
  // the form's children.
  auto* calendar = qobject_cast<QCalendarWidget*>(QApplication::activePopupWidget());
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
  EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
  EXPECT_EQ(calendar->locale().monthName(calendar->monthShown()), "fevereiro");
  EXPECT_EQ(calendar->selectedDate(), QDate(2025, 2, 14));
  // Closes the popup while the form and the application, both local to the test, still exist.
  calendar->close();
  Settle();
}
}  // namespace

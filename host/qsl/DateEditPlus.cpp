/*
 * A frame holds a masked edit and a button that drops down a calendar. The edit's text is the only
 * store of the date: validity, date and weekday are parsed from it at each call, and the calendar
 * writes its choice back as text through SetDate. Changes of text, font, valid colour or weekday
 * names all end in ShowValidity, which recolours the text and renews the tip.
 */
#include "qsl/DateEditPlus.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "qsl/BtnPesquisa.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/GlyphStore.h"
#include "vcl/KeyShortcuts.h"
#include "vcl/Palette.h"
#include "vcl/Properties.h"

const TMetaClass& TDateEditPlus::StaticClass() {
  static const TMetaClass meta(
      "TDateEditPlus", &TCustomMaskEdit::StaticClass(), &CreateComponent<TDateEditPlus>,
      [](TMetaClass& m) {
        m.Property("ValidDateColor",
                   props::Color(&TDateEditPlus::ValidDateColor, &TDateEditPlus::SetValidDateColor));
        m.Property("SaveTime", props::Bool(&TDateEditPlus::SaveTime, &TDateEditPlus::SetSaveTime));
        m.Property(
            "NomeSemana.Strings",
            [](TComponent& c, const TDfmValue& v, TReader&) {
              static_cast<TDateEditPlus&>(c).SetNomeSemana(v.AsStrings());
            },
            nullptr);
        m.Property(
            "Glyph.Data",
            [](TComponent& c, const TDfmValue& v, TReader&) {
              if (v.kind != TDfmValue::Kind::Binary) throw EReadError("binary data was expected");
              static_cast<TDateEditPlus&>(c).SetGlyphData(v.binary);
            },
            nullptr);
        m.Property("NumGlyphs", props::Ignored());
      });
  return meta;
}

// Delegates so that the frame and the edit exist before the base constructor, which takes both.
TDateEditPlus::TDateEditPlus(TComponent* owner)
    : TDateEditPlus(owner, new QWidget(TWidgetParent::Current()),
                    new QLineEdit(TWidgetParent::Current()),
                    new QToolButton(TWidgetParent::Current())) {}

TDateEditPlus::TDateEditPlus(TComponent* owner, QWidget* frame, QLineEdit* edit,
                             QToolButton* button)
    : TCustomMaskEdit(owner, frame, edit), button_(button) {
  auto* layout = new QHBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The layout makes the frame the parent of the edit and the button, so they are deleted with it.
  layout->addWidget(edit);
  layout->addWidget(button);
  // Focus given to the frame lands in the edit.
  frame->setFocusProxy(edit);
  // A click on the button leaves the focus in the edit, where typing and the search key work.
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedWidth(21);
  button->setObjectName("calendarButton");
  button->setAccessibleName(QString::fromUtf8("Calendário"));
  QObject::connect(button, &QToolButton::clicked, [this] { Dispatch([this] { ShowCalendar(); }); });
  // The calendar is this field's search.
  ClickOnKeys(button, edit, Qt::WidgetShortcut, kSearchKeys);
  // Day and month digits may be left blank, the four of the year may not; the 1 keeps the slashes
  // in the text and the underscore marks a blank.
  SetEditMask("!99/99/0000;1;_");
}

bool TDateEditPlus::IsDateValid() const {
  TDateTime date;
  // Text that is no date, such as 31/02/2024 or a half-filled mask, gives false instead of an
  // exception.
  return TryStrToDate(EditText(), date);
}

TDateTime TDateEditPlus::GetDate() const {
  TDateTime date = TDateTime::Null();
  TryStrToDate(EditText(), date);
  return date;
}

AnsiString TDateEditPlus::WeekdayName() const {
  if (!IsDateValid()) return {};
  // DayOfWeek counts from 1 for Sunday, the names from 0: a Wednesday, 4, takes nomeSemana_[3]. A
  // list with fewer names gives an empty name for the days it lacks.
  const auto day = static_cast<std::size_t>(GetDate().DayOfWeek() - 1);
  return day < nomeSemana_.size() ? nomeSemana_[day] : AnsiString();
}

void TDateEditPlus::SetDate(TDateTime date) {
  SetText(date.DateString());
}

void TDateEditPlus::SetValidDateColor(TColor color) {
  validDateColor_ = color;
  ShowValidity();
}

void TDateEditPlus::SetGlyphData(const std::string& data) {
  glyph_.LoadFromDefinitionData(data);
  const TGlyph glyph = SharedGlyph(glyph_.Bytes(), 1);
  // Data that yields no icon leaves the button's present one in place.
  if (!glyph.icon.isNull()) {
    button_->setIcon(glyph.icon);
    button_->setIconSize(glyph.size);
  }
}

void TDateEditPlus::Change() {
  // Before the base's handling, so that whatever it sets off finds the colour and tip already
  // renewed.
  ShowValidity();
  TCustomMaskEdit::Change();
}

void TDateEditPlus::ApplyFont() {
  TCustomMaskEdit::ApplyFont();
  // After the base has applied the font, so that a valid date keeps its own colour over the
  // font's.
  ShowValidity();
}

void TDateEditPlus::ShowValidity() {
  if (!button_) return;
  // A valid date shows in its own colour, with its weekday's name on the field's tip.
  SetWidgetColors(*LineEdit(),
                  {{QPalette::Text, IsDateValid() ? validDateColor_ : Font().Color()}});
  // Without a valid date the name is empty, which clears the tip of the date before.
  LineEdit()->setToolTip(ToQString(WeekdayName()));
}

void TDateEditPlus::ShowCalendar() {
  // It has no parent: closing deletes it, whether a day was chosen or the popup was dismissed by a
  // click elsewhere.
  auto* calendar = new QCalendarWidget;
  calendar->setObjectName("calendar");
  calendar->setWindowFlags(Qt::Popup);
  calendar->setAttribute(Qt::WA_DeleteOnClose);
  // As calendars of the language show it: its own first weekday, no week numbers.
  calendar->setFirstDayOfWeek(calendar->locale().firstDayOfWeek());
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // Without a valid date the calendar opens on today, Qt's default.
  if (IsDateValid()) {
    int y = 0, m = 0, d = 0;
    GetDate().DecodeDate(y, m, d);
    // The month first: the day becomes the keyboard's current day only on the page shown.
    calendar->setCurrentPage(y, m);
    calendar->setSelectedDate(QDate(y, m, d));
  }
  // A day is chosen with a click, or with the arrow keys and Return.
  auto choose = [this, calendar](QDate date) {
    // Closing only schedules the deletion, so the calendar outlives the signal it is still
    // sending; the date is captured by value for the call below.
    calendar->close();
    Dispatch(
        [this, date] { SetDate(TDateTime::EncodeDate(date.year(), date.month(), date.day())); });
  };
  QObject::connect(calendar, &QCalendarWidget::clicked, choose);
  QObject::connect(calendar, &QCalendarWidget::activated, choose);
  // The popup is a window of its own and needs screen coordinates: here the field's bottom left
  // corner.
  calendar->move(Widget()->mapToGlobal(QPoint(0, Widget()->height())));
  calendar->show();
  // The arrow keys and Return reach the calendar only with the focus on it.
  calendar->setFocus(Qt::PopupFocusReason);
}

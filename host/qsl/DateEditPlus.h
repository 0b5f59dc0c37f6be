#pragma once
// The date field: a masked "dd/mm/yyyy" edit with a calendar button; a valid date shows in its own
// colour.
#include <vector>

#include "rtl/DateTime.h"
#include "vcl/Buttons.h"
#include "vcl/Mask.h"

class QToolButton;

class TDateEditPlus : public TCustomMaskEdit {
  VCL_DECLARE_CLASS(TDateEditPlus)
 public:
  explicit TDateEditPlus(TComponent* owner);

  // Whether the text is a date that exists.
  bool IsDateValid() const;
  // The date typed; the null date-time when the field holds no valid date.
  TDateTime GetDate() const;
  // The weekday of the date typed, from NomeSemana; empty when the date is not valid.
  AnsiString WeekdayName() const;
  void SetDate(TDateTime date);

  TColor ValidDateColor() const { return validDateColor_; }
  void SetValidDateColor(TColor color);
  // Names of the weekdays, Sunday first.
  const std::vector<AnsiString>& NomeSemana() const { return nomeSemana_; }
  void SetNomeSemana(const std::vector<AnsiString>& names) {
    nomeSemana_ = names;
    ShowValidity();
  }
  bool SaveTime() const { return saveTime_; }
  void SetSaveTime(bool value) { saveTime_ = value; }
  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyphData(const std::string& data);
  QToolButton* CalendarButton() const { return button_; }

 protected:
  void Change() override;
  void ApplyFont() override;

 private:
  TColor validDateColor_ = clBlue;
  std::vector<AnsiString> nomeSemana_;
  bool saveTime_ = false;
  TBitmap glyph_;
  QToolButton* button_;

  TDateEditPlus(TComponent* owner, QWidget* frame, QLineEdit* edit, QToolButton* button);
  void ShowCalendar();
  void ShowValidity();
};

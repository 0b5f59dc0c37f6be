#pragma once
// The masked edit: fixed places for the characters, literals kept in the text shown.
#include "vcl/StdCtrls.h"

class TCustomMaskEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TCustomMaskEdit)
 public:
  // The mask as definitions write it: places, literals, then ";1;_" style options.
  AnsiString EditMask() const { return editMask_; }
  void SetEditMask(const AnsiString& value);
  // The text as the field shows it, the mask's literals and blank places included.
  AnsiString EditText() const;
  // With a mask, the value: the places as typed, blanks where nothing was typed.
  AnsiString Text() const override;

 protected:
  TCustomMaskEdit(TComponent* owner, QWidget* frame, QLineEdit* edit);

 private:
  AnsiString editMask_;
  char blank_ = '_';
};

class TMaskEdit : public TCustomMaskEdit {
  VCL_DECLARE_CLASS(TMaskEdit)
 public:
  explicit TMaskEdit(TComponent* owner);

 private:
  TMaskEdit(TComponent* owner, QLineEdit* edit);
};

// The mask's text with each place filled from value's characters in turn, literals as they stand.
// A value that does not fill the places one for one (shorter, longer, or with an empty mask)
// comes back as it is, so that no character is lost or made up.
AnsiString FormatMaskText(const AnsiString& mask, const AnsiString& value);

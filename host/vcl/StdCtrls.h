#pragma once
// The standard controls: label, edit, group box, radio button, combo box.
#include <vector>

#include "vcl/Controls.h"

class QLineEdit;
class QComboBox;

class TLabel : public TControl {
  VCL_DECLARE_CLASS(TLabel)
 public:
  explicit TLabel(TComponent* owner);
  AnsiString Caption() const { return caption_; }
  void SetCaption(const AnsiString& value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  // The field the label names: its Alt letter goes there, and assistive technology reads the
  // caption as the field's name (AccessibleNames.h).
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* control);

 private:
  AnsiString caption_;
  bool autoSize_ = true;
  TWinControl* focusControl_ = nullptr;
};

// An edit line; the base of edits with a mask.
class TCustomEdit : public TWinControl {
  VCL_DECLARE_CLASS(TCustomEdit)
 public:
  virtual AnsiString Text() const;
  void SetText(const AnsiString& value);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value) { maxLength_ = value; }
  bool ReadOnly() const;
  void SetReadOnly(bool value);

  TNotifyEvent OnChange;
  QWidget* FocusWidget() const override;
  QLineEdit* LineEdit() const { return edit_; }

 protected:
  // frame is the control's widget, edit the line inside it (the same widget for a plain edit).
  TCustomEdit(TComponent* owner, QWidget* frame, QLineEdit* edit);
  virtual void Change();
  void ApplyColor() override;

 private:
  QLineEdit* edit_;
  int maxLength_ = 0;
  bool updating_ = false;
};

class TEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TEdit)
 public:
  explicit TEdit(TComponent* owner);

 private:
  TEdit(TComponent* owner, QLineEdit* edit);
};

class TGroupBox : public TWinControl {
  VCL_DECLARE_CLASS(TGroupBox)
 public:
  explicit TGroupBox(TComponent* owner);
  AnsiString Caption() const { return caption_; }
  void SetCaption(const AnsiString& value);

 private:
  AnsiString caption_;
};

class TRadioButton : public TWinControl {
  VCL_DECLARE_CLASS(TRadioButton)
 public:
  explicit TRadioButton(TComponent* owner);
  AnsiString Caption() const { return caption_; }
  void SetCaption(const AnsiString& value);
  bool Checked() const { return checked_; }
  // Checking a radio unchecks the others of its parent and runs its click event; the checked radio
  // of a group is its tab stop.
  void SetChecked(bool value);

  TNotifyEvent OnClick;

 protected:
  virtual void Click();

 private:
  AnsiString caption_;
  bool checked_ = false;
  bool updating_ = false;
  void Toggled(bool checked);
};

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TWinControl {
  VCL_DECLARE_CLASS(TComboBox)
 public:
  explicit TComboBox(TComponent* owner);
  // -1 when no item is selected.
  int ItemIndex() const;
  void SetItemIndex(int value);
  const std::vector<AnsiString>& Items() const { return items_; }
  void SetItems(const std::vector<AnsiString>& items);
  AnsiString Text() const;
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle value);

  // Runs when the user picks another item; setting ItemIndex from code does not run it.
  TNotifyEvent OnChange;

 private:
  QComboBox* combo_;
  std::vector<AnsiString> items_;
  TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
  bool updating_ = false;
};

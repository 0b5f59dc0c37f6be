/*
 * Wraps Qt widgets as components whose properties a definition or the program can set. Each
 * StaticClass builds its property table once, on its first call, and links it to the parent class.
 * Writes by the program raise the same Qt signals as the person's input, so the edit, radio button
 * and combo box set updating_ around their own writes, and their signal handlers return early
 * while it is set. Input by the person reaches the published events through Dispatch, and none of
 * these events run while the component is loading.
 */
#include "vcl/StdCtrls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>

#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/Palette.h"
#include "vcl/Properties.h"

namespace {
// Typing and pasting stop at the maximum length, and take no character that the code page has no
// byte for: the edit's text is 8-bit, and such a character would change on the way out. Text
// written by the program is not cut.
class TTypedText : public QValidator {
 public:
  TTypedText(QLineEdit* edit, const int* maxLength)
      : QValidator(edit), edit_(edit), max_(maxLength) {}
  State validate(QString& input, int&) const override {
    // Tested before the length, so it holds even when there is no limit.
    if (!OutsideWin1252(input).IsEmpty()) return Invalid;
    // A limit of 0 or less means none. Over the limit, an input still passes when it is shorter
    // than the text the edit holds: with a limit of 5, an input of 6 characters needs a present
    // text of 7 or more.
    if (*max_ <= 0 || input.size() <= *max_ || input.size() < edit_->text().size())
      return Acceptable;
    return Invalid;
  }

 private:
  QLineEdit* edit_;
  const int* max_;
};
}  // namespace

const TMetaClass& TLabel::StaticClass() {
  static const TMetaClass meta(
      "TLabel", &TControl::StaticClass(), &CreateComponent<TLabel>, [](TMetaClass& m) {
        m.Property("Caption", props::Text(&TLabel::Caption, &TLabel::SetCaption));
        m.Property("AutoSize", props::Bool(&TLabel::AutoSize, &TLabel::SetAutoSize));
        m.Property("FocusControl", props::Ref(&TLabel::FocusControl, &TLabel::SetFocusControl));
        // An ignored property is known by name, but its value is dropped and it has no getter.
        m.Property("Transparent", props::Ignored());
        m.Property("Layout", props::Ignored());
      });
  return meta;
}

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel(TWidgetParent::Current())) {}

void TLabel::SetCaption(const AnsiString& value) {
  caption_ = value;
  auto* label = static_cast<QLabel*>(Widget());
  label->setText(ToQString(value));
  // A definition stores the size it was laid out with; later captions size the label anew.
  if (autoSize_ && !Loading()) {
    // Only the width and height follow the caption; the top left corner stays where it is.
    SetBounds(Left(), Top(), label->sizeHint().width(), label->sizeHint().height());
  }
}

void TLabel::SetFocusControl(TWinControl* control) {
  focusControl_ = control;
  // The buddy is the widget that takes the keyboard, which for an edit is the line inside its
  // frame. A null control removes the buddy.
  static_cast<QLabel*>(Widget())->setBuddy(control ? control->FocusWidget() : nullptr);
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
}

const TMetaClass& TCustomEdit::StaticClass() {
  // The null factory marks a base class: it passes its properties on, but Create throws for it.
  static const TMetaClass meta(
      "TCustomEdit", &TWinControl::StaticClass(), nullptr, [](TMetaClass& m) {
        m.Property(
            "Text",
            [](TComponent& c, const TDfmValue& v, TReader&) {
              static_cast<TCustomEdit&>(c).SetText(v.AsString());
            },
            [](const TComponent& c) { return static_cast<const TCustomEdit&>(c).Text(); });
        m.Property("MaxLength", props::Int(&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength));
        m.Property("ReadOnly", props::Bool(&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly));
        m.Property("OnChange", props::Event(&TCustomEdit::OnChange));
      });
  return meta;
}

TCustomEdit::TCustomEdit(TComponent* owner, QWidget* frame, QLineEdit* edit)
    : TWinControl(owner, frame), edit_(edit) {
  SetTabStop(true);
  SetColor(clWindow);
  // The validator gets the address of maxLength_, not its value, so a later SetMaxLength applies
  // without a new validator.
  edit_->setValidator(new TTypedText(edit_, &maxLength_));
  QObject::connect(edit_, &QLineEdit::textChanged, [this] {
    if (updating_ || Loading()) return;
    Dispatch([this] { Change(); });
  });
}

QWidget* TCustomEdit::FocusWidget() const {
  return edit_;
}

AnsiString TCustomEdit::Text() const {
  return FromQString(edit_->text());
}

// The textChanged handler is silenced during the write and Change is called directly afterwards,
// so one write gives one event. Writing the text already held returns early with no event. The
// comparison uses the virtual Text(), so a derived class that overrides it decides what counts as
// equal.
void TCustomEdit::SetText(const AnsiString& value) {
  if (value == Text()) return;
  updating_ = true;
  edit_->setText(ToQString(value));
  updating_ = false;
  if (!Loading()) Change();
}

bool TCustomEdit::ReadOnly() const {
  return edit_->isReadOnly();
}
void TCustomEdit::SetReadOnly(bool value) {
  edit_->setReadOnly(value);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::ApplyColor() {
  // Colours the line rather than the frame; Base is the role Qt uses for the background of text
  // entry widgets.
  SetWidgetColors(*edit_, {{QPalette::Base, Color()}});
}

const TMetaClass& TEdit::StaticClass() {
  static const TMetaClass meta("TEdit", &TCustomEdit::StaticClass(), &CreateComponent<TEdit>,
                               nullptr);
  return meta;
}

TEdit::TEdit(TComponent* owner) : TEdit(owner, new QLineEdit(TWidgetParent::Current())) {}

// Exists so that the one new QLineEdit can be passed on twice, as the frame and as the line.
TEdit::TEdit(TComponent* owner, QLineEdit* edit) : TCustomEdit(owner, edit, edit) {}

const TMetaClass& TGroupBox::StaticClass() {
  static const TMetaClass meta(
      "TGroupBox", &TWinControl::StaticClass(), &CreateComponent<TGroupBox>, [](TMetaClass& m) {
        m.Property("Caption", props::Text(&TGroupBox::Caption, &TGroupBox::SetCaption));
      });
  return meta;
}

TGroupBox::TGroupBox(TComponent* owner)
    : TWinControl(owner, new QGroupBox(TWidgetParent::Current())) {
  // Has Qt fill the box with its palette's background; by default a child widget lets its parent
  // show through.
  Widget()->setAutoFillBackground(true);
}

void TGroupBox::SetCaption(const AnsiString& value) {
  caption_ = value;
  static_cast<QGroupBox*>(Widget())->setTitle(ToQString(value));
}

const TMetaClass& TRadioButton::StaticClass() {
  static const TMetaClass meta(
      "TRadioButton", &TWinControl::StaticClass(), &CreateComponent<TRadioButton>,
      [](TMetaClass& m) {
        m.Property("Caption", props::Text(&TRadioButton::Caption, &TRadioButton::SetCaption));
        m.Property("Checked", props::Bool(&TRadioButton::Checked, &TRadioButton::SetChecked));
        m.Property("OnClick", props::Event(&TRadioButton::OnClick));
      });
  return meta;
}

TRadioButton::TRadioButton(TComponent* owner)
    : TWinControl(owner, new QRadioButton(TWidgetParent::Current())) {
  // Qt also emits toggled on the button that loses its mark when another of the group is checked,
  // so both sides keep checked_ and their tab stop current.
  QObject::connect(static_cast<QRadioButton*>(Widget()), &QRadioButton::toggled,
                   [this](bool checked) { Toggled(checked); });
}

void TRadioButton::SetCaption(const AnsiString& value) {
  caption_ = value;
  static_cast<QRadioButton*>(Widget())->setText(ToQString(value));
}

void TRadioButton::SetChecked(bool value) {
  if (value == checked_) return;
  auto* radio = static_cast<QRadioButton*>(Widget());
  // The flag silences this button only. If A is checked and B.SetChecked(true) runs, Qt unchecks
  // A, whose own Toggled(false) clears its checked_ and tab stop, while B's handler returns and B
  // updates itself below.
  updating_ = true;
  if (value) {
    radio->setChecked(true);
  } else {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
    // lifted for this one call.
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
  updating_ = false;
  checked_ = value;
  SetTabStop(value);
  // Runs after checked_ is stored, so the handler reads the new state. Unchecking gives no click.
  if (value && !Loading()) Click();
}

void TRadioButton::Toggled(bool checked) {
  if (updating_) return;
  // State and tab stop follow even while loading; only the click is withheld then.
  checked_ = checked;
  SetTabStop(checked);
  if (checked && !Loading()) Dispatch([this] { Click(); });
}

void TRadioButton::Click() {
  if (OnClick) OnClick(this);
}

const TMetaClass& TComboBox::StaticClass() {
  static const TMetaClass meta(
      "TComboBox", &TWinControl::StaticClass(), &CreateComponent<TComboBox>, [](TMetaClass& m) {
        m.Property("ItemIndex", props::Int(&TComboBox::ItemIndex, &TComboBox::SetItemIndex));
        m.Property("Style", props::Enum(&TComboBox::Style, &TComboBox::SetStyle,
                                        {"csDropDown", "csSimple", "csDropDownList"}));
        m.Property(
            "Items.Strings",
            [](TComponent& c, const TDfmValue& v, TReader&) {
              static_cast<TComboBox&>(c).SetItems(v.AsStrings());
            },
            nullptr);
        m.Property(
            "Text", [](TComponent&, const TDfmValue& v, TReader&) { v.AsString(); },
            [](const TComponent& c) { return static_cast<const TComboBox&>(c).Text(); });
        m.Property("ItemHeight", props::Ignored());
        m.Property("OnChange", props::Event(&TComboBox::OnChange));
      });
  return meta;
}

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner, new QComboBox(TWidgetParent::Current())),
      combo_(static_cast<QComboBox*>(Widget())) {
  SetTabStop(true);
  QObject::connect(combo_, qOverload<int>(&QComboBox::currentIndexChanged), [this] {
    if (updating_ || Loading()) return;
    Dispatch([this] {
      if (OnChange) OnChange(this);
    });
  });
}

int TComboBox::ItemIndex() const {
  return combo_->currentIndex();
}

// Moves the selection without running OnChange; -1 clears it.
void TComboBox::SetItemIndex(int value) {
  updating_ = true;
  combo_->setCurrentIndex(value);
  updating_ = false;
}

// Replaces the whole list and leaves nothing selected, so an ItemIndex set earlier is lost and has
// to be set after the items. The flag covers the clearing, the adding and the reset, none of which
// reach OnChange.
void TComboBox::SetItems(const std::vector<AnsiString>& items) {
  updating_ = true;
  items_ = items;
  combo_->clear();
  for (const AnsiString& item : items_) combo_->addItem(ToQString(item));
  // Qt makes the first item added to an empty box current; this undoes that.
  combo_->setCurrentIndex(-1);
  updating_ = false;
}

AnsiString TComboBox::Text() const {
  return FromQString(combo_->currentText());
}

void TComboBox::SetStyle(TComboBoxStyle value) {
  style_ = value;
  // Both csDropDown and csSimple give a box that can be typed in; csDropDownList allows only
  // picking.
  combo_->setEditable(value != TComboBoxStyle::csDropDownList);
}

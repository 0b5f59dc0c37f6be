/*
 * Keeps the state of each control (bounds, colour, font, hint, visibility) in its own fields and
 * pushes it to the Qt widget that the control owns. SetParent links a control into its parent's
 * lists and brings the widget in line with the new parent. Fonts run down the tree: a change
 * reaches the children through FontChanged, which recurses by way of ParentFontChanged. While a
 * definition is being read, fonts and tab positions are only stored; Loaded then applies them, so
 * overrides must call the inherited one.
 */
#include "vcl/Controls.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "rtl/QtText.h"
#include "vcl/Forms.h"
#include "vcl/Palette.h"
#include "vcl/Properties.h"
#include "vcl/QtBridge.h"

namespace {
// The control of each control's widget. (A dynamic property on each widget would send it an
// event when set and again when cleared.) Never destroyed: a control may go after the statics.
QHash<const QWidget*, TControl*>& ControlsOfWidgets() {
  static auto* controls = new QHash<const QWidget*, TControl*>;
  return *controls;
}

// A font's height in pixels or size in points; within this bound the conversions between the two
// cannot overflow.
int FontMeasure(const TDfmValue& v) {
  constexpr long long kLargest = 32767;
  return static_cast<int>(v.AsInteger(-kLargest, kLargest));
}

TFontStyles ReadStyles(const TDfmValue& v) {
  if (v.kind != TDfmValue::Kind::Set) throw EReadError("a set of font styles was expected");
  return FontStylesFromNames(v.names);
}

// Font.* properties; setting any of them gives the control a font of its own.
void DescribeFont(TMetaClass& m) {
  // Clearing ParentFont leaves the font's values as they are, so a definition that sets only
  // Font.Style keeps the name and height already taken from the parent.
  auto font = [](TComponent& c) -> TFont& {
    auto& control = static_cast<TControl&>(c);
    control.SetParentFont(false);
    return control.Font();
  };
  auto readFont = [](const TComponent& c) -> const TFont& {
    return static_cast<const TControl&>(c).Font();
  };
  m.Property(
      "Font.Name",
      [font](TComponent& c, const TDfmValue& v, TReader&) { font(c).SetName(v.AsString()); },
      [readFont](const TComponent& c) { return readFont(c).Name(); });
  m.Property(
      "Font.Height",
      [font](TComponent& c, const TDfmValue& v, TReader&) { font(c).SetHeight(FontMeasure(v)); },
      [readFont](const TComponent& c) { return IntToStr(readFont(c).Height()); });
  m.Property(
      "Font.Size",
      [font](TComponent& c, const TDfmValue& v, TReader&) { font(c).SetSize(FontMeasure(v)); },
      [readFont](const TComponent& c) { return IntToStr(readFont(c).Size()); });
  m.Property(
      "Font.Style",
      [font](TComponent& c, const TDfmValue& v, TReader&) { font(c).SetStyle(ReadStyles(v)); },
      [readFont](const TComponent& c) { return FontStylesToString(readFont(c).Style()); });
  m.Property(
      "Font.Color",
      [font](TComponent& c, const TDfmValue& v, TReader&) {
        TColor color = 0;
        if (v.kind == TDfmValue::Kind::Integer) {
          color = v.AsInt();
        } else if (!IdentToColor(v.AsIdentifier(), color)) {
          throw EReadError("Unknown colour " + v.text);
        }
        font(c).SetColor(color);
      },
      [readFont](const TComponent& c) { return ColorToString(readFont(c).Color()); });
  m.Property(
      "Font.Charset",
      [font](TComponent& c, const TDfmValue& v, TReader&) {
        if (v.kind == TDfmValue::Kind::Identifier) {
          if (!SameText(v.text, "DEFAULT_CHARSET") && !SameText(v.text, "ANSI_CHARSET")) {
            throw EReadError("Unknown character set " + v.text);
          }
          font(c).SetCharset(SameText(v.text, "ANSI_CHARSET") ? 0 : DEFAULT_CHARSET);
        } else {
          font(c).SetCharset(v.AsInt());
        }
      },
      [readFont](const TComponent& c) {
        return AnsiString(readFont(c).Charset() == DEFAULT_CHARSET ? "DEFAULT_CHARSET"
                                                                   : "ANSI_CHARSET");
      });
}
}  // namespace

const TMetaClass& TControl::StaticClass() {
  static const TMetaClass meta("TControl", &TComponent::StaticClass(), nullptr, [](TMetaClass& m) {
    m.Property("Left", props::Int(&TControl::Left, &TControl::SetLeft));
    m.Property("Top", props::Int(&TControl::Top, &TControl::SetTop));
    m.Property("Width", props::Int(&TControl::Width, &TControl::SetWidth));
    m.Property("Height", props::Int(&TControl::Height, &TControl::SetHeight));
    m.Property("Enabled", props::Bool(&TControl::Enabled, &TControl::SetEnabled));
    m.Property("Visible", props::Bool(&TControl::Visible, &TControl::SetVisible));
    m.Property("Color", props::Color(&TControl::Color, &TControl::SetColor));
    m.Property("ParentFont", props::Bool(&TControl::ParentFont, &TControl::SetParentFont));
    m.Property("Hint", props::Text(&TControl::Hint, &TControl::SetHint));
    m.Property("ShowHint", props::Bool(&TControl::ShowHint, &TControl::SetShowHint));
    m.Property("ParentShowHint",
               props::Bool(&TControl::ParentShowHint, &TControl::SetParentShowHint));
    DescribeFont(m);
  });
  return meta;
}

// The control owns the widget from here on and deletes it in its destructor. The colour given here
// is only what Color reads back: ApplyColor leaves the widget alone until SetColor has run.
TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), widget_(widget), color_(clBtnFace) {
  ControlsOfWidgets().insert(widget_, this);
  font_.OnChange = [this] { FontChanged(); };
}

// The parent's lists and the widget map hold plain pointers to this control, so both entries go
// before the widget does. A later widget at the same address then finds no old entry.
TControl::~TControl() {
  Detach();
  ControlsOfWidgets().remove(widget_);
  delete widget_;
}

QWidget* TControl::Widget() const {
  return widget_;
}

// Climbs from an inner widget to the nearest one that belongs to a control, so the result's
// Widget() may be an ancestor of the widget asked for. Null when there is none.
TControl* TControl::FromWidget(QWidget* widget) {
  const auto& controls = ControlsOfWidgets();
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    const auto found = controls.constFind(w);
    if (found != controls.constEnd()) return found.value();
  }
  return nullptr;
}

void TControl::ApplyGeometry() {
  widget_->setGeometry(left_, top_, width_, height_);
}

void TControl::SetLeft(int value) {
  SetBounds(value, top_, width_, height_);
}
void TControl::SetTop(int value) {
  SetBounds(left_, value, width_, height_);
}
void TControl::SetWidth(int value) {
  SetBounds(left_, top_, value, height_);
}
void TControl::SetHeight(int value) {
  SetBounds(left_, top_, width_, value);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyGeometry();
}

void TControl::SetParentComponent(TComponent* parent) {
  if (auto* win = dynamic_cast<TWinControl*>(parent)) SetParent(win);
}

// Leaves the widget where it is; SetParent and the destructor deal with that. A control without a
// place in the tab order is simply not found there.
void TControl::Detach() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  auto& tabs = parent_->tabOrder_;
  tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  parent_ = nullptr;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  Detach();
  parent_ = parent;
  if (parent_) {
    parent_->controls_.push_back(this);
    if (auto* win = dynamic_cast<TWinControl*>(this)) {
      // The place in order of arrival, 2 for the third windowed child. It stands unless the
      // definition gives a TabOrder, so the sort in Loaded keeps such children as they came.
      win->requestedTabOrder_ = static_cast<int>(parent_->tabOrder_.size());
      parent_->tabOrder_.push_back(this);
    }
    // A widget built while a TWidgetParent was in force usually has the right parent already, and
    // is spared the move.
    if (widget_->parentWidget() != parent_->Widget()) widget_->setParent(parent_->Widget());
    // Controls without a window of their own are painted beneath their windowed siblings.
    if (!dynamic_cast<TWinControl*>(this)) widget_->lower();
    // Qt hides a widget and moves it to (0, 0) when its parent changes, so bounds and visibility
    // are set again after that.
    ApplyGeometry();
    widget_->setVisible(visible_);
    // A font of its own must be applied again as well: whether the widget needs it set depends on
    // the new parent's font.
    if (parentFont_) {
      ParentFontChanged();
    } else if (!Loading()) {
      ApplyFont();
    }
    ApplyHint();
  } else {
    // Without a parent the widget becomes a hidden top-level one; visible_ keeps its value for the
    // next parent.
    widget_->setParent(nullptr);
  }
}

void TControl::SetEnabled(bool value) {
  enabled_ = value;
  // Has to come before setEnabled, which moves the focus by itself.
  if (!value) KeepFocusInForm();
  widget_->setEnabled(value);
}

void TControl::KeepFocusInForm() {
  // The toolkit would hand the focus of a widget that it disables to the next one, in another
  // window perhaps; the form keeps it, its active control unchanged, so Tab goes on from there.
  // The window's focus counts even while a dialog is over it.
  QWidget* focus = widget_->window()->focusWidget();
  // Applies when the focus is on this widget or inside it, as with a field in a panel that is
  // being disabled.
  if (!focus || (focus != widget_ && !widget_->isAncestorOf(focus))) return;
  TForm* form = ParentForm();
  if (form && form != this) form->Widget()->setFocus(Qt::OtherFocusReason);
}

// Without a parent the value is only stored, since showing a parentless widget would open it as a
// window. SetParent applies it later.
void TControl::SetVisible(bool value) {
  visible_ = value;
  if (parent_) widget_->setVisible(value);
}

void TControl::SetColor(TColor value) {
  color_ = value;
  colorSet_ = true;
  ApplyColor();
}

void TControl::ApplyColor() {
  if (!colorSet_) return;
  SetWidgetColors(*widget_, {{QPalette::Window, color_}});
  // Qt does not paint the Window colour of a child widget unless this is set.
  widget_->setAutoFillBackground(true);
}

void TControl::ApplyFont() {
  QFont qfont(ToQString(font_.Name()));
  // A negative height is the pixel size itself, a positive one counts for three quarters: -13
  // gives 13 and 16 gives 12. Heights 0 and 1 would come to 0, which Qt refuses as a pixel size,
  // so 1 is the least.
  qfont.setPixelSize(font_.Height() < 0 ? -font_.Height() : std::max(1, font_.Height() * 3 / 4));
  qfont.setBold(font_.Style().count(TFontStyle::fsBold) > 0);
  qfont.setItalic(font_.Style().count(TFontStyle::fsItalic) > 0);
  qfont.setUnderline(font_.Style().count(TFontStyle::fsUnderline) > 0);
  qfont.setStrikeOut(font_.Style().count(TFontStyle::fsStrikeOut) > 0);
  // A control that shows its parent's font takes it from the parent's widget, as the toolkit hands
  // fonts down, and has none of its own: one font for them all, and no font change to handle in
  // each. A font of its own is set only where it differs.
  const QWidget* parent = widget_->parentWidget();
  const bool ownFont = widget_->testAttribute(Qt::WA_SetFont);
  if (parent && parent->font() == qfont) {
    // A default QFont sets no attribute, so this removes the widget's own font and the parent's
    // shows through.
    if (ownFont) widget_->setFont(QFont());
  } else if (!ownFont || widget_->font() != qfont) {
    widget_->setFont(qfont);
  }
  // The colour is no part of a QFont and so escapes the comparison above; it is set on each call.
  SetWidgetColors(*widget_, {{QPalette::WindowText, font_.Color()},
                             {QPalette::Text, font_.Color()},
                             {QPalette::ButtonText, font_.Color()}});
}

void TControl::FontChanged() {
  // A change made while ParentFontChanged copies the parent's font keeps the link to the parent;
  // any other change ends it.
  if (!inheritingFont_) parentFont_ = false;
  // A control being read shows its font once, when it is loaded.
  if (!Loading()) ApplyFont();
  // Comes after this control's own ApplyFont, because the children compare their fonts with the
  // one this widget has now.
  if (auto* win = dynamic_cast<TWinControl*>(this)) {
    for (TControl* child : win->controls_) {
      if (child->parentFont_) {
        child->ParentFontChanged();
      } else if (!child->Loading()) {
        // Its own font was the same as this one and came from this widget; it keeps its own.
        child->ApplyFont();
      }
    }
  }
}

void TControl::ParentFontChanged() {
  if (!parent_) return;
  inheritingFont_ = true;
  font_.Assign(parent_->font_);
  inheritingFont_ = false;
}

// False keeps the present font and only stops following the parent. True copies the parent's font
// at once, or when SetParent gives the control a parent.
void TControl::SetParentFont(bool value) {
  parentFont_ = value;
  if (value) ParentFontChanged();
}

void TControl::SetHint(const AnsiString& value) {
  hint_ = value;
  ApplyHint();
}
// Setting ShowHint also ends following the parent, so between it and ParentShowHint the one set
// last decides.
void TControl::SetShowHint(bool value) {
  showHint_ = value;
  parentShowHint_ = false;
  ApplyHint();
}
void TControl::SetParentShowHint(bool value) {
  parentShowHint_ = value;
  ApplyHint();
}

// A control that follows its parent takes the parent's ShowHint, and its own while it has no
// parent. A hint not shown leaves an empty tooltip, though Hint() still returns the text.
void TControl::ApplyHint() {
  bool show = showHint_;
  if (parentShowHint_ && parent_) show = parent_->ShowHint();
  widget_->setToolTip(show ? ToQString(hint_) : QString());
}

void TControl::Refresh() {
  // A form not painted since it was shown has its first paint queued, which shows the control as
  // it stands then: painting it now as well would be the same work twice.
  const TForm* form = ParentForm();
  if (form && !form->PaintedSinceShown()) {
    widget_->update();
  } else {
    // Paints before returning, so the change is seen even if the caller keeps the event loop
    // waiting. A control outside a form takes this way too.
    widget_->repaint();
  }
}

void TControl::Loaded() {
  TComponent::Loaded();
  ApplyFont();
  ApplyHint();
}

// Climbs to the topmost control, which may be this one; null when that is not a form.
TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

namespace {
QWidget* widgetParent = nullptr;
}  // namespace

// Sets the widget under which controls are built for as long as the object lives, and the
// destructor puts the previous one back, so scopes can nest. A parent that is not a TWinControl
// gives null, not the outer scope's widget.
TWidgetParent::TWidgetParent(TComponent* parent) : previous_(widgetParent) {
  auto* win = dynamic_cast<TWinControl*>(parent);
  widgetParent = win ? win->Widget() : nullptr;
}

TWidgetParent::~TWidgetParent() {
  widgetParent = previous_;
}

QWidget* TWidgetParent::Current() {
  return widgetParent;
}

const TMetaClass& TWinControl::StaticClass() {
  static const TMetaClass meta("TWinControl", &TControl::StaticClass(), nullptr, [](TMetaClass& m) {
    m.Property("TabOrder", props::Int(&TWinControl::TabOrder, &TWinControl::SetTabOrder));
    m.Property("TabStop", props::Bool(&TWinControl::TabStop, &TWinControl::SetTabStop));
    m.Property("OnEnter", props::Event(&TWinControl::OnEnter));
    m.Property("OnExit", props::Event(&TWinControl::OnExit));
    m.Property("OnKeyPress", props::Event(&TWinControl::OnKeyPress));
  });
  return meta;
}

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget) {}

TWinControl::~TWinControl() {
  // Deleting a Qt widget deletes its child widgets, which the child controls own and would delete
  // again. They are therefore released here, before ~TControl deletes this widget. The loop runs
  // over a copy because SetParent takes each child off controls_.
  for (TControl* child : std::vector<TControl*>(controls_)) child->SetParent(nullptr);
}

// The place in the parent's list, or -1 without a parent. During loading this is the order of
// arrival, not yet the requested one.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& tabs = Parent()->tabOrder_;
  return static_cast<int>(std::find(tabs.begin(), tabs.end(), this) - tabs.begin());
}

void TWinControl::SetTabOrder(int value) {
  // The siblings may not all be there yet, so the number is kept until the parent's Loaded sorts
  // them.
  if (Loading()) {
    requestedTabOrder_ = value;
    return;
  }
  if (!Parent()) return;
  auto& tabs = Parent()->tabOrder_;
  tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  // Counted after the control has left the list and held within it: in A, B, C, giving A the value
  // 5 yields min(5, 2) = 2 and the order B, C, A. Negative values put it first.
  const auto at = std::min<std::size_t>(static_cast<std::size_t>(std::max(value, 0)), tabs.size());
  tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Sorts this control's children, so their definitions must have been read by now. Children that
  // asked for 2, 0 and 1 end up third, first and second; equal numbers keep their order of
  // arrival. The casts hold because SetParent adds only TWinControls to the list.
  std::stable_sort(tabOrder_.begin(), tabOrder_.end(), [](TControl* a, TControl* b) {
    return static_cast<TWinControl*>(a)->requestedTabOrder_ <
           static_cast<TWinControl*>(b)->requestedTabOrder_;
  });
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list;
  for (TControl* c : tabOrder_) list.push_back(static_cast<TWinControl*>(c));
  return list;
}

// One disabled or hidden ancestor is enough to rule the control out. The test reads the controls'
// own flags, not the state of the Qt widgets.
bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent()) {
    if (!c->Enabled() || !c->Visible()) return false;
  }
  return true;
}

// Goes by the form's active control and not by Qt's focus, so it can be true while another window
// has the keyboard.
bool TWinControl::Focused() const {
  const TForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

// Throws when the control or an ancestor is disabled or hidden; does nothing for a control outside
// a form.
void TWinControl::SetFocus() {
  if (!CanFocus())
    throw EInvalidOperation(
        AnsiString::FromUtf8("Não é possível dar o foco a uma janela desativada ou invisível."));
  TForm* form = ParentForm();
  if (form) form->FocusControl(this);
}

QWidget* TWinControl::FocusWidget() const {
  return Widget();
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// The handler gets the caller's own character by reference, so a change it makes is seen by the
// caller.
void TWinControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

#pragma once
// Controls: components that a person sees, each over one widget of the toolkit.
#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class QWidget;
class TWinControl;
class TForm;

using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

class TControl : public TComponent {
  VCL_DECLARE_CLASS(TControl)
 public:
  ~TControl() override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetBounds(int left, int top, int width, int height);

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);
  void SetParentComponent(TComponent* parent) override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  AnsiString Hint() const { return hint_; }
  void SetHint(const AnsiString& value);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value);

  // Repaints the control and its children at once, or with the first paint of a form that is
  // still to come.
  void Refresh();

  // The form that holds the control, or null.
  TForm* ParentForm() const;

  // The toolkit widget; only the host layer uses it.
  QWidget* Widget() const;
  // The control a toolkit widget belongs to, walking up from an inner widget.
  static TControl* FromWidget(QWidget* widget);

 protected:
  TControl(TComponent* owner, QWidget* widget);
  void Loaded() override;
  virtual void ApplyColor();
  virtual void ApplyGeometry();
  virtual void ApplyFont();
  void ParentFontChanged();

 private:
  QWidget* widget_;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  TColor color_;
  bool colorSet_ = false;
  TFont font_;
  bool parentFont_ = true;
  bool inheritingFont_ = false;
  AnsiString hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;

  void Detach();
  void KeepFocusInForm();
  void ApplyHint();
  void FontChanged();
  friend class TWinControl;
};

// The widget in which the controls created while it lives make their widgets: the reader makes
// each control's widget in its parent's widget from the start, so that it takes the parent's font
// and colours once, where a widget moved there takes them again and handles the change.
class TWidgetParent {
 public:
  // The parent's widget when it is a windowed control; none otherwise.
  explicit TWidgetParent(TComponent* parent);
  ~TWidgetParent();
  TWidgetParent(const TWidgetParent&) = delete;
  TWidgetParent& operator=(const TWidgetParent&) = delete;
  // The widget in force, or null.
  static QWidget* Current();

 private:
  QWidget* previous_;
};

class TWinControl : public TControl {
  VCL_DECLARE_CLASS(TWinControl)
 public:
  ~TWinControl() override;

  int TabOrder() const;
  void SetTabOrder(int value);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value) { tabStop_ = value; }

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
  // Child windowed controls in tab order.
  std::vector<TWinControl*> TabList() const;

  // Enabled and visible, and so is every parent up to the form.
  bool CanFocus() const;
  bool Focused() const;
  // Gives the control the focus; EInvalidOperation when it is disabled or hidden.
  virtual void SetFocus();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyPressEvent OnKeyPress;

  void DoEnter();
  void DoExit();
  // The typed character in the code page; set Key to 0 to cancel the keystroke.
  virtual void KeyPress(char& key);

  // The widget that takes the focus for this control.
  virtual QWidget* FocusWidget() const;

 protected:
  TWinControl(TComponent* owner, QWidget* widget);
  // Puts the children in the tab order their definitions asked for.
  void Loaded() override;

 private:
  std::vector<TControl*> controls_;
  std::vector<TControl*> tabOrder_;  // the windowed children, in tab order
  bool tabStop_ = false;
  int requestedTabOrder_ = -1;  // the value a definition set, applied once it is read
  friend class TControl;
};

/*
 * Gives forms their life in toolkit windows: a form starts hidden, reads its definition, raises
 * its creation event and is given its frame by Show, an MDI subwindow or a window of its own.
 * Focus moves go through FocusMovedTo, which runs the exit and enter events and leaves the outcome
 * in activeControl_. The application object sets the two globals and installs the toolkit-wide
 * helpers. When it goes, it destroys its components while the globals still stand, because a
 * form's destructor uses them to sign off.
 */
#include "vcl/Forms.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "rtl/QtText.h"
#include "vcl/AccessibleNames.h"
#include "vcl/Dialogs.h"
#include "vcl/Dispatch.h"
#include "vcl/FocusMarkStyle.h"
#include "vcl/Language.h"
#include "vcl/MdiArea.h"
#include "vcl/Palette.h"
#include "vcl/Properties.h"
#include "vcl/QtBridge.h"
#include "vcl/Reader.h"
#include "vcl/WindowFit.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// The client area of a form; Tab and Shift+Tab walk the form's own tab order, and it tells the
// form when it is shown and painted.
class TFormWidget : public QWidget {
 public:
  explicit TFormWidget(TForm* form) : form_(form) {}

 protected:
  // True is returned even when the form has no tab stop to go to, so the toolkit's own tab chain
  // is not used instead.
  bool focusNextPrevChild(bool next) override {
    TForm* form = form_;
    Dispatch([form, next] { form->SelectNext(next); });
    return true;
  }
  void showEvent(QShowEvent* event) override {
    form_->paintedSinceShown_ = false;
    QWidget::showEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    form_->paintedSinceShown_ = true;
    QWidget::paintEvent(event);
  }

 private:
  TForm* form_;
};

namespace {
// Depth first, each control before the ones inside it. Controls that are no tab stops are listed
// too, so that SelectNext can start from one of them.
void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& out) {
  for (TWinControl* child : parent.TabList()) {
    out.push_back(child);
    CollectTabStops(*child, out);
  }
}
}  // namespace

const TMetaClass& TForm::StaticClass() {
  static const TMetaClass meta("TForm", &TWinControl::StaticClass(), nullptr, [](TMetaClass& m) {
    m.RequireFields();
    m.Property("Caption", props::Text(&TForm::Caption, &TForm::SetCaption));
    m.Property("FormStyle", props::Enum(&TForm::FormStyle, &TForm::SetFormStyle,
                                        {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}));
    m.Property("BorderStyle", props::Enum(&TForm::BorderStyle, &TForm::SetBorderStyle,
                                          {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                           "bsToolWindow", "bsSizeToolWin"}));
    m.Property("ActiveControl", props::Ref(&TForm::ActiveControl, &TForm::SetActiveControl));
    m.Property("PixelsPerInch", props::Ignored());
    m.Property("TextHeight", props::Ignored());
    m.Property("OldCreateOrder", props::Ignored());
    m.Property("Position", props::Ignored());
    m.Property("OnCreate", props::Event(&TForm::OnCreate));
    m.Property("OnActivate", props::Event(&TForm::OnActivate));
    m.Property("OnShow", props::Event(&TForm::OnShow));
    m.Property("OnDestroy", props::Event(&TForm::OnDestroy));
    m.Property("OnClose", props::Event(&TForm::OnClose));
  });
  return meta;
}

TForm::TForm(TComponent* owner) : TWinControl(owner, new TFormWidget(this)) {
  SetVisible(false);
  // A window has no parent to take its font from, definition or none.
  ApplyFont();
}

void TForm::ApplyGeometry() {
  if (subWindow_ || Widget()->isWindow()) ApplyFrameGeometry();
}

TForm::~TForm() {
  if (OnDestroy) {
    TNotifyEvent onDestroy = OnDestroy;
    Dispatch([&] { onDestroy(this); });
  }
  if (Application && Application->MdiArea()) Application->MdiArea()->FormGone(this);
  if (Screen) {
    auto& forms = Screen->forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  }
  // Cleared before the controls go, so that a focus move during their destruction runs no exit
  // event on a control already gone.
  activeControl_ = nullptr;
  focusTarget_ = nullptr;
  DestroyComponents();
  if (subWindow_) {
    // Detached first, because a subwindow deletes the widget it still holds.
    subWindow_->setWidget(nullptr);
    delete subWindow_;
  }
}

// The form joins the screen's list before its definition is read, and OnCreate runs with the
// controls in place. When a step throws, the function that created the form deletes it, and the
// destructor takes it off the list again.
void TForm::Initialize() {
  if (Screen) Screen->forms_.push_back(this);
  ReadComponentResources(*this);
  if (OnCreate) OnCreate(this);
  if (visibleOnCreate_) Show();
}

void TForm::Loaded() {
  TWinControl::Loaded();
  visibleOnCreate_ = Visible();
}

void TForm::SetCaption(const AnsiString& value) {
  caption_ = value;
  Widget()->setWindowTitle(ToQString(value));
  if (subWindow_) subWindow_->setWindowTitle(ToQString(value));
}

void TForm::SetBorderStyle(TBorderStyle value) {
  borderStyle_ = value;
}

void TForm::SetActiveControl(TWinControl* control) {
  // Too early to move the focus, so the control is only noted; the first Show reads it through
  // FocusFirstTime.
  if (Loading() || !Showing()) {
    initialControl_ = control;
    return;
  }
  control->SetFocus();
}

void TForm::ApplyColor() {
  SetWidgetColors(*Widget(), {{QPalette::Window, Color()}});
  Widget()->setAutoFillBackground(true);
}

QWidget* TForm::Frame() const {
  if (subWindow_) return subWindow_;
  return Widget();
}

void TForm::EnsureFrame() {
  if (formStyle_ == TFormStyle::fsMDIChild) {
    // A child that has its subwindow keeps the place the user gave it, whereas a plain window gets
    // the form's stored geometry again at each Show.
    if (subWindow_) return;
    TMdiArea* area = Application ? Application->MdiArea() : nullptr;
    if (!area) {
      throw EInvalidOperation(AnsiString::FromUtf8(
          "Não é possível criar a janela: a janela principal não está aberta."));
    }
    subWindow_ = area->AddForm(this);
    subWindow_->setWindowTitle(ToQString(caption_));
    if (borderStyle_ != TBorderStyle::bsSizeable) {
      subWindow_->setWindowFlags(subWindow_->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    }
  } else if (!Widget()->isWindow()) {
    Widget()->setWindowFlags(Qt::Window);
    Widget()->setWindowTitle(ToQString(caption_));
  }
  // Show sets shownOnce_ only after this call, so the minimum size is taken once, before the
  // geometry that it limits.
  if (!shownOnce_) HoldControls();
  ApplyFrameGeometry();
  // Comes last, or the definition's geometry would overwrite the restored place.
  if (subWindow_) Application->MdiArea()->RestorePlace(this);
}

void TForm::HoldControls() {
  // The client is never smaller than the controls its definition places, with the margin they
  // keep from its left and top edges kept on the other side too: a smaller window would cut them.
  const QRect controls = Widget()->childrenRect();
  if (!controls.isValid()) return;
  // QRect's right and bottom are the last pixels inside, hence the 1. Controls at (8, 10)
  // measuring 300 by 200 end at 307 and 209, which gives a minimum of 316 by 220. A negative left
  // or top adds no margin.
  Widget()->setMinimumSize(controls.right() + 1 + std::max(0, controls.left()),
                           controls.bottom() + 1 + std::max(0, controls.top()));
}

void TForm::ApplyFrameGeometry() {
  Frame()->setGeometry(Left(), Top(), Width(), Height());
}

bool TForm::Showing() const {
  return Frame()->isVisible() && (subWindow_ || Widget()->isWindow());
}

void TForm::Show() {
  EnsureFrame();
  const bool first = !shownOnce_;
  // Set before OnShow runs, so that a handler calling Show again does not raise the event a second
  // time.
  shownOnce_ = true;
  TControl::SetVisible(true);
  Frame()->show();
  if (subWindow_) {
    Application->MdiArea()->Activate(this);
  } else {
    Widget()->raise();
    Widget()->activateWindow();
  }
  if (first) {
    if (OnShow) OnShow(this);
    // After OnShow, so that a control the handler has already focused keeps the focus.
    FocusFirstTime();
  }
}

void TForm::FocusFirstTime() {
  TWinControl* control = initialControl_;
  initialControl_ = nullptr;
  if (control && control->CanFocus() && !activeControl_) FocusControl(control);
}

void TForm::Close() {
  // The default action, which an OnClose handler may replace through its reference parameter.
  // Minimizing does nothing for a form without a subwindow.
  TCloseAction action =
      formStyle_ == TFormStyle::fsMDIChild ? TCloseAction::caMinimize : TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  switch (action) {
    case TCloseAction::caNone:
      break;
    case TCloseAction::caHide:
      Hide();
      break;
    case TCloseAction::caMinimize:
      if (subWindow_) subWindow_->showMinimized();
      break;
    case TCloseAction::caFree:
      Release();
      break;
  }
}

void TForm::Hide() {
  TControl::SetVisible(false);
  // The toolkit hands the focus on while the window goes; that is no move between controls.
  hiding_ = true;
  Frame()->hide();
  hiding_ = false;
  if (Application->MdiArea()) Application->MdiArea()->FormGone(this);
}

void TForm::Release() {
  Hide();
  // The deletion waits for the event loop, since a handler of this very form may be running. The
  // pointer turns null if the widget is destroyed before then, and the queued call then leaves the
  // form alone.
  QPointer<QWidget> alive(Widget());
  QMetaObject::invokeMethod(
      qApp,
      [alive, this] {
        if (alive) delete this;
      },
      Qt::QueuedConnection);
}

void TForm::FocusControl(TWinControl* control) {
  if (!FocusMovedTo(control)) return;
  // The enter event may have moved the focus on; giving it to this control now would undo that
  // move.
  if (activeControl_ == control && Showing())
    control->FocusWidget()->setFocus(Qt::OtherFocusReason);
}

// Exit handlers can call back into this method, and focusTarget_ holds the latest wish. Say A is
// active and B is wanted: if A's exit handler focuses A again, the inner call sets the target to A
// and returns, and the outer call sees that it is no longer B and returns false with A still
// active. During Hide nothing is recorded, so the active control is kept.
bool TForm::FocusMovedTo(TWinControl* control) {
  if (hiding_) return true;
  focusTarget_ = control;
  TWinControl* old = activeControl_;
  if (old == control) return true;
  if (old) {
    Dispatch([old] { old->DoExit(); });
    if (focusTarget_ != control) return false;
  }
  // Set before the enter event, so that its handler already finds the new control active.
  activeControl_ = control;
  Dispatch([control] { control->DoEnter(); });
  return true;
}

void TForm::SelectNext(bool forward) {
  std::vector<TWinControl*> order;
  CollectTabStops(*this, order);
  std::vector<TWinControl*> stops;
  for (TWinControl* c : order) {
    if (c->TabStop() && c->CanFocus()) stops.push_back(c);
  }
  if (stops.empty()) return;
  // Find where the current control stands in the full order, then walk to the next tab stop.
  auto at = std::find(order.begin(), order.end(), activeControl_);
  if (at == order.end()) {
    FocusControl(forward ? stops.front() : stops.back());
    return;
  }
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  std::ptrdiff_t i = at - order.begin();
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    // Wraps at both ends; the second modulo is needed because % keeps the sign in C++. With five
    // controls, going back from index 0 gives -1, then 4. The last step comes back to the current
    // control itself.
    const std::ptrdiff_t k = ((forward ? i + step : i - step) % n + n) % n;
    TWinControl* c = order[static_cast<std::size_t>(k)];
    if (c->TabStop() && c->CanFocus()) {
      FocusControl(c);
      return;
    }
  }
}

void TForm::Activated() {
  if (OnActivate) OnActivate(this);
}

void TScreen::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  // Override cursors stack in the toolkit, so the old one is taken off before another is put on.
  // The default cursor has no entry on the stack.
  if (cursor_ != crDefault) QApplication::restoreOverrideCursor();
  cursor_ = cursor;
  if (cursor_ == crHourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (cursor_ == crArrow) QApplication::setOverrideCursor(Qt::ArrowCursor);
}

TForm* TScreen::ActiveForm() const {
  if (Application && Application->MdiArea() && Application->MdiArea()->ActiveForm()) {
    return Application->MdiArea()->ActiveForm();
  }
  return nullptr;
}

const TMetaClass& TApplication::StaticClass() {
  static const TMetaClass meta("TApplication", &TComponent::StaticClass(), nullptr, nullptr);
  return meta;
}

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
  // Definitions name the classic dialog font; a font of the same widths stands in for it here.
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});
  Screen = new TScreen;
  language_ = std::make_unique<TLanguage>();
  TFocusMarkStyle::Install();
  TAccessibleNames::Install();
  bridge_ = std::make_unique<TEventBridge>();
  windowFit_ = std::make_unique<TWindowFit>();
}

TApplication::~TApplication() {
  DestroyComponents();
  delete Screen;
  Screen = nullptr;
  Application = nullptr;
}

void TApplication::ShowException(const std::exception& e) {
  const auto* platform = dynamic_cast<const Exception*>(&e);
  ShowMessageBox(platform ? platform->Message() : AnsiString::FromUtf8(e.what()),
                 TMsgDlgType::mtError);
}

#pragma once
// Forms, the application object that owns them, and the screen with its cursor.
#include <functional>
#include <vector>

#include "vcl/Controls.h"

class QMdiSubWindow;
class TEventBridge;
class TWindowFit;
class TLanguage;
class TMdiArea;

enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TWinControl {
  VCL_DECLARE_CLASS(TForm)
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Creates a form of class T: its definitions are read, the farthest ancestor's first, then its
  // creation event runs, and a form whose definition makes it visible is shown.
  template <class T>
  static T* Create(TComponent* owner) {
    T* form = new T(owner);
    try {
      form->Initialize();
    } catch (...) {
      delete form;
      throw;
    }
    return form;
  }

  AnsiString Caption() const { return caption_; }
  void SetCaption(const AnsiString& value);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle value) { formStyle_ = value; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);

  // The control that has the focus in this form (or will have it when the form is shown).
  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* control);

  // Makes the form visible and brings it to the front.
  void Show();
  void Hide();
  // Runs the close event and then does what its action says.
  void Close();
  // Frees the form once the event that is running has returned.
  void Release();
  bool Showing() const;

  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnShow;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;

  // Focus moves, as the platform defines them: the control left runs its exit event, and a handler
  // that puts the focus elsewhere keeps it there, the control that was to receive it getting no
  // enter event.
  void FocusControl(TWinControl* control);
  // A focus move that the toolkit has already made; false when a handler refused it.
  bool FocusMovedTo(TWinControl* control);
  // The next control in tab order after the current one, as Tab and Shift+Tab walk.
  void SelectNext(bool forward);
  // Raised by the MDI area when the form becomes the active child window.
  void Activated();

  // Whether the form has been painted since it was last shown; until it has, its first paint is
  // queued and shows every control as it stands then.
  bool PaintedSinceShown() const { return paintedSinceShown_; }

  // The toolkit window that frames the form.
  QWidget* Frame() const;
  QMdiSubWindow* SubWindow() const { return subWindow_; }

 protected:
  void Initialize();
  void Loaded() override;
  void ApplyColor() override;
  void ApplyGeometry() override;

 private:
  AnsiString caption_;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
  TWinControl* activeControl_ = nullptr;
  TWinControl* initialControl_ = nullptr;
  TWinControl* focusTarget_ = nullptr;
  QMdiSubWindow* subWindow_ = nullptr;
  bool visibleOnCreate_ = false;
  bool hiding_ = false;
  bool shownOnce_ = false;
  bool paintedSinceShown_ = false;

  void HoldControls();
  void ApplyFrameGeometry();
  void EnsureFrame();
  void FocusFirstTime();
  friend class TMdiArea;
  friend class TApplication;
  friend class TFormWidget;
};

enum TCursor : int { crDefault = 0, crArrow = -2, crHourGlass = -11 };

class TScreen {
 public:
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  // The forms that exist, in the order they were created.
  const std::vector<TForm*>& Forms() const { return forms_; }
  TForm* ActiveForm() const;

 private:
  TCursor cursor_ = crDefault;
  std::vector<TForm*> forms_;
  friend class TForm;
};

class TApplication : public TComponent {
  VCL_DECLARE_CLASS(TApplication)
 public:
  TApplication();
  ~TApplication() override;

  // Creates a form owned by the application; ref holds the form while its creation runs and is
  // cleared when creation fails.
  template <class T>
  void CreateForm(T*& ref) {
    ref = nullptr;
    T* form = new T(this);
    ref = form;
    try {
      form->Initialize();
    } catch (...) {
      ref = nullptr;
      delete form;
      throw;
    }
  }

  AnsiString Title() const { return title_; }
  void SetTitle(const AnsiString& title) { title_ = title; }
  // The area where MDI child forms live; the host's main window provides it.
  TMdiArea* MdiArea() const { return mdiArea_; }
  void SetMdiArea(TMdiArea* area) { mdiArea_ = area; }

  // Shows an exception's message as the platform does for an exception no handler caught.
  void ShowException(const std::exception& e);

 private:
  AnsiString title_ = "Backoffice";
  TMdiArea* mdiArea_ = nullptr;
  std::unique_ptr<TLanguage> language_;
  std::unique_ptr<TEventBridge> bridge_;
  std::unique_ptr<TWindowFit> windowFit_;
};

extern TApplication* Application;
extern TScreen* Screen;

#pragma once
// Answers the windows a test expects, found by their object names once they show, through their
// real widgets; a dialog that nobody expected is recorded and rejected, so no test waits forever.
// Message boxes are left to MessageCatcher.
#include <QObject>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

class DialogHook : public QObject {
 public:
  DialogHook();
  ~DialogHook() override;

  // The next dialog of that name is answered by act once its own event loop runs.
  // A preview is answered once its report is whole.
  void Await(const std::string& name, std::function<void(QWidget*)> act);
  // The same as soon as the dialog shows, a preview while its run still lays pages out.
  void AwaitShown(const std::string& name, std::function<void(QWidget*)> act);
  // The next plain window of that name and title is answered by act as it shows.
  void AwaitWindow(const std::string& name, const std::string& title,
                   std::function<void(QWidget*)> act);
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::vector<std::string> unexpected;  // the titles of dialogs that showed unanswered
  // The plain windows that showed, as "name: title", the popups of the toolkit's own controls
  // left out.
  std::vector<std::string> windows;

 private:
  struct TAwaited {
    std::string name;
    std::string title;  // windows only
    std::function<void(QWidget*)> act;
    bool atOnce = false;  // dialogs only: answered as they show
  };
  std::deque<TAwaited> dialogs_;
  std::deque<TAwaited> windows_;
};

// Clicks the push button of that name inside the window; fails the test when there is none.
void ClickButton(QWidget* window, const char* name);
// Clicks the tab of that caption inside the window, as a person brings a tab forward before
// working in it; fails the test when there is none.
void ClickTab(QWidget* window, const char* caption);
// Clicks the accepting button (OK, Save, Print) of the dialog's button box.
void ClickAccept(QWidget* dialog);

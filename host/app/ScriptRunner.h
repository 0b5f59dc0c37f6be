#pragma once
// Scripted sessions: plays a script of steps against the real windows with real input events,
// answers the dialogs it is told to, and checks what a person would see.
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScriptText.h"

class QMessageBox;
class QWidget;
class TComponent;
class TControl;
class TMainWindow;

class TScriptRunner : public QObject {
 public:
  explicit TScriptRunner(TMainWindow& window);
  ~TScriptRunner() override;

  // Plays the script; 0 when every step held, else 1 after printing the step that failed.
  int RunFile(const std::string& file, std::ostream& err);
  int RunText(const std::string& text, const std::string& name, std::ostream& err);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Every step is named by its first word or first two ("answer search"), which take the step
  // before its first word alone does; each receives the whole step and throws TStepFailed when it
  // does not hold. Its help is its rows of the step table: how it is written and what it does.
  using TStepHandler = std::function<void(const TScriptTokens&)>;
  struct TStepHelp {
    std::string form;     // Markdown: `answer search "KEY"`
    std::string meaning;  // Markdown
  };
  void AddStep(const std::string& words, std::vector<TStepHelp> help, TStepHandler handler);
  // The table of every step, in Markdown, in the order the steps were added.
  std::string StepTable() const;
  // The next dialog of that kind (its object name) is answered by act once it shows.
  void AwaitDialog(const std::string& kind, std::function<void(QWidget* dialog)> act);
  // The keys the last search or pick list offered, for "expect offered".
  std::vector<std::string>& Offered() { return offered_; }
  // A failure found while a dialog was answered; the step that opened the dialog fails with it.
  void DeferFailure(std::string expected, std::string found);
  // Runs act, which answers the dialog with the file; the question the dialog asks meanwhile
  // before it writes over that file is answered Yes and is no message to expect: a script that
  // names a file asks for that file.
  void ReplacingFile(QWidget* dialog, const QString& file, const std::function<void()>& act);

  TComponent* FindComponent(const std::string& path) const;
  TControl* FindControl(const std::string& path) const;
  void Settle();
  // The steps begun so far, the one that runs included.
  int StepsPlayed() const { return stepsPlayed_; }
  // Plays the script's next steps while open() holds, from inside a window that the step before
  // opened and that stays open for them; the first that fails stops them, and the script with it.
  // False when the script came to its end first.
  bool PlayWhile(const std::function<bool()>& open);

 private:
  struct TAwaited {
    std::string kind;
    std::function<void(QWidget*)> act;
  };
  TMainWindow& window_;
  std::deque<std::string> messages_;     // shown and not yet expected
  std::vector<std::string> unanswered_;  // dialogs that appeared with no answer given
  std::deque<TAwaited> awaited_;
  struct TStep {
    TStepHandler handler;
    std::vector<TStepHelp> help;
  };
  std::map<std::string, TStep> steps_;
  std::vector<std::string> stepOrder_;  // the steps' words as they were added
  std::vector<std::string> offered_;
  std::vector<TStepFailed> deferred_;
  std::deque<std::string> dialogShots_;  // pictures of the next dialogs, as they open
  QWidget* replacingIn_ = nullptr;       // the dialog that ReplacingFile answers, while it does
  QString replacedName_;                 // the name of its file, without the folder
  int stepsPlayed_ = 0;
  const TScript* script_ = nullptr;  // while it plays
  std::size_t next_ = 0;             // its step to play next
  struct TFailedStep {
    const TScriptStep* step;
    TStepFailed failure;
  };
  std::vector<TFailedStep> nestedFailures_;  // a step played by PlayWhile that failed

  // Whether the box is the question that ReplacingFile answers Yes.
  bool AsksToReplace(const QMessageBox& box) const;
  // False, with why, when the step does not hold.
  bool PlayStep(const TScriptStep& step, TStepFailed& failure);
  void AddCoreSteps();
  void Step(const TScriptTokens& tokens);

  void Click(const std::string& path);
  void Type(const std::string& utf8);
  void Key(const std::string& name);
  void Shortcut(const std::string& keys);
  void Select(const std::string& path, const std::string& index);
  // The entry of the main window's menus that the captions name, "Filtros > Salvar filtros...".
  void ChooseMenuEntry(const std::string& path);
  void Activate(const std::string& formName);
  void Close(const std::string& formName);
  void ExpectProperty(const std::string& path, const std::string& value);
  void ExpectFocus(const std::string& path);
  void ExpectMessage(const std::string& text);
  void CheckNoPendingMessage();
  // A failure to write the picture fails the step.
  void SaveShot(QWidget* window, const QString& file);
};

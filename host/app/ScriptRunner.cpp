/*
 * Plays a script against the main window and checks what it shows. RunText reads the whole script,
 * then PlayStep runs the steps one by one; Step finds the handler by the first one or two words.
 * An application-wide event filter watches dialogs open: it records and closes message boxes,
 * gives awaited dialogs their answers and rejects blocking dialogs that nobody answers. What those
 * callbacks find is kept in queues and turned into failures after the step, or before the next one
 * for messages. A step that leaves a dialog open can have the following steps played inside it
 * through PlayWhile, which shares the script and its position.
 */
#include "app/ScriptRunner.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "app/MainWindow.h"
#include "app/ScriptBusySteps.h"
#include "app/ScriptDesignerSteps.h"
#include "app/ScriptFilterSteps.h"
#include "app/ScriptListSteps.h"
#include "app/ScriptReportSteps.h"
#include "qsl/ListAnswers.h"
#include "rtl/NumberText.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/Forms.h"
#include "vcl/PersonInput.h"
#include "vcl/TypeInfo.h"

namespace {
// Ends the step by throwing; marked noreturn, so callers can use a pointer right after checking it
// without an else.
[[noreturn]] void Failed(std::string expected, std::string found) {
  StepFailed(std::move(expected), std::move(found));
}

std::string Utf8(const AnsiString& text) {
  return text.ToUtf8();
}

// Each name gives the key code and the text its key event carries, which is empty for keys such as
// the arrows that type nothing. The map is built on first use and kept.
const std::map<std::string, std::pair<Qt::Key, QString>>& KeyNames() {
  static const std::map<std::string, std::pair<Qt::Key, QString>> keys = {
      {"Tab", {Qt::Key_Tab, "\t"}},
      {"Backtab", {Qt::Key_Backtab, ""}},
      {"Return", {Qt::Key_Return, "\r"}},
      {"Escape", {Qt::Key_Escape, "\x1b"}},
      {"Backspace", {Qt::Key_Backspace, "\b"}},
      {"Delete", {Qt::Key_Delete, "\x7f"}},
      {"Left", {Qt::Key_Left, ""}},
      {"Right", {Qt::Key_Right, ""}},
      {"Up", {Qt::Key_Up, ""}},
      {"Down", {Qt::Key_Down, ""}},
      {"Home", {Qt::Key_Home, ""}},
      {"End", {Qt::Key_End, ""}},
      {"Space", {Qt::Key_Space, " "}},
      {"F2", {Qt::Key_F2, ""}},
  };
  return keys;
}

// `expect message` is the one step that may play while a message is waiting, because it is the
// step that takes it. Other steps, even those that only check a value, fail first on a message not
// yet expected.
bool IsReadOnlyStep(const std::vector<std::string>& words) {
  return words.size() >= 2 && words[0] == "expect" && words[1] == "message";
}
}  // namespace

namespace {
// The word at i of the step; it fails when the step is shorter.
const std::string& Word(const TScriptTokens& t, std::size_t i) {
  if (i >= t.size()) StepFailed("more words in the step", "the end of the line");
  return t[i].text;
}

// Takes the word at i only if it was written in quotes, so `type abc` fails where `type "abc"`
// plays.
const std::string& Quoted(const TScriptTokens& t, std::size_t i) {
  if (i >= t.size() || !t[i].quoted) {
    StepFailed("a quoted value", i < t.size() ? t[i].text : "nothing");
  }
  return t[i].text;
}

// The count includes the step's own name: `select cbbReportNames 2` has 3 words and `expect focus
// edtNome` also has 3.
void Count(const TScriptTokens& t, std::size_t count) {
  if (t.size() != count) {
    StepFailed("a step of " + std::to_string(count) + " words", std::to_string(t.size()));
  }
}
}  // namespace

TScriptRunner::TScriptRunner(TMainWindow& window) : window_(window) {
  // Installed on the application, the filter sees the events of all its objects, so dialogs are
  // noticed whoever opens them. The destructor removes it again.
  qApp->installEventFilter(this);
  AddCoreSteps();
  AddListSteps(*this);
  AddReportSteps(*this);
  AddBusySteps(*this);
  AddDesignerSteps(*this);
  AddFilterSteps(*this);
}

// Registers a step under its first word or its first two, joined by one space, which is how Step
// looks it up. Handlers may throw TStepFailed to fail the step.
void TScriptRunner::AddStep(const std::string& words, std::vector<TStepHelp> help,
                            TStepHandler handler) {
  // The order of first registration is kept apart for the help table. Registering the same words
  // again replaces the handler and help but keeps the place in the table.
  if (steps_.count(words) == 0) stepOrder_.push_back(words);
  steps_[words] = {std::move(handler), std::move(help)};
}

std::string TScriptRunner::StepTable() const {
  std::string table = "| Step | What it does |\n|---|---|\n";
  for (const std::string& words : stepOrder_) {
    for (const TStepHelp& row : steps_.at(words).help) {
      table += "| " + row.form + " | " + row.meaning + " |\n";
    }
  }
  return table;
}

void TScriptRunner::AddCoreSteps() {
  AddStep("open",
          {{"`open PACKAGE`",
            "chooses the package's menu entry: `open Pkg_Svc47100` opens the screen"}},
          [this](const TScriptTokens& t) {
            Count(t, 2);
            QAction* action = window_.PackageAction(Word(t, 1));
            if (!action) Failed("a menu entry for " + Word(t, 1), "none");
            action->trigger();
          });
  AddStep("menu",
          {{"`menu \"MENU > ENTRY\"`",
            "chooses the main window's menu entry with those captions (the `&` of a key left "
            "out), after opening each menu as a person does: `menu \"Filtros > Carregar "
            "filtros...\"`; an entry that is not there or is disabled fails the step"}},
          [this](const TScriptTokens& t) {
            Count(t, 2);
            ChooseMenuEntry(Quoted(t, 1));
          });
  AddStep("unload", {{"`unload PACKAGE`", "unloads the package"}}, [this](const TScriptTokens& t) {
    Count(t, 2);
    const std::string package = Word(t, 1);
    Dispatch([this, package] { window_.Loader().Unload(package); });
  });
  AddStep("activate",
          {{"`activate FORM`",
            "clicks the title bar of the child window FORM (`frmConsumoServ`, `frmSessao`) and "
            "checks that it became the active one"}},
          [this](const TScriptTokens& t) {
            Count(t, 2);
            Activate(Word(t, 1));
          });
  AddStep("close", {{"`close FORM`", "closes the child window FORM"}},
          [this](const TScriptTokens& t) {
            Count(t, 2);
            Close(Word(t, 1));
          });
  AddStep(
      "click",
      {{"`click CONTROL`", "clicks the control with the mouse (a radio button on its round box)"}},
      [this](const TScriptTokens& t) {
        Count(t, 2);
        Click(Word(t, 1));
      });
  AddStep("type",
          {{"`type \"TEXT\"`",
            "types the characters into the control that has the focus, capitals with Shift"}},
          [this](const TScriptTokens& t) {
            Count(t, 2);
            Type(Quoted(t, 1));
          });
  AddStep("key",
          {{"`key NAME`",
            "presses one key: `Tab`, `Backtab`, `Return`, `Escape`, `Backspace`, `Delete`, "
            "`Left`, `Right`, `Up`, `Down`, `Home`, `End`, `Space`, `F2`"}},
          [this](const TScriptTokens& t) {
            Count(t, 2);
            Key(Word(t, 1));
          });
  AddStep("shortcut",
          {{"`shortcut \"KEYS\"`",
            "presses a key combination on the control that has the focus, written as the toolkit "
            "writes key sequences: `shortcut \"Ctrl+P\"`, `shortcut \"Ctrl+Shift+S\"`, "
            "`shortcut \"F2\"`"}},
          [this](const TScriptTokens& t) {
            Count(t, 2);
            Shortcut(Quoted(t, 1));
          });
  AddStep("select",
          {{"`select COMBO INDEX`",
            "opens the combo box's list and takes the item at INDEX (from 0) with the arrow keys "
            "and Return: `select cbbReportNames 2` chooses the third report"}},
          [this](const TScriptTokens& t) {
            Count(t, 3);
            Select(Word(t, 1), Word(t, 2));
          });
  AddStep("screenshot", {{"`screenshot \"FILE\"`", "saves a picture of the main window (PNG)"}},
          [this](const TScriptTokens& t) {
            Count(t, 2);
            // Pending events run first, so the picture shows the result of the steps before it.
            Settle();
            SaveShot(&window_, QString::fromStdString(Quoted(t, 1)));
          });
  AddStep("screenshot dialog",
          {{"`screenshot dialog \"FILE\"`",
            "saves a picture of the next dialog when it opens, before its answer acts on it"}},
          [this](const TScriptTokens& t) {
            Count(t, 3);
            // Only queues the file name. The event filter takes the oldest one when a dialog
            // shows, so two such steps in a row picture two dialogs.
            dialogShots_.push_back(Quoted(t, 2));
          });
  AddStep("screenshot popup",
          {{"`screenshot popup \"FILE\"`",
            "saves a picture of the open popup (a date field's calendar)"}},
          [this](const TScriptTokens& t) {
            Count(t, 3);
            Settle();
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup) Failed("an open popup", "none");
            SaveShot(popup, QString::fromStdString(Quoted(t, 2)));
          });
  AddStep(
      "expect",
      {{"`expect CONTROL.PROPERTY \"VALUE\"`",
        "the control's property as the screen reads it: `Text`, `EditText`, `Enabled`, "
        "`Checked`, `Color`, `Caption`, `Hint`, `ItemIndex`, `Font.Height`, `Font.Style`, ..."}},
      [this](const TScriptTokens& t) {
        Count(t, 3);
        ExpectProperty(Word(t, 1), Quoted(t, 2));
      });
  AddStep("expect focus", {{"`expect focus CONTROL`", "the control has the focus"}},
          [this](const TScriptTokens& t) {
            Count(t, 3);
            ExpectFocus(Word(t, 2));
          });
  AddStep("expect cursor",
          {{"`expect cursor \"CODE\"`", "the screen cursor (0 the default, -11 the hourglass)"}},
          [](const TScriptTokens& t) {
            Count(t, 3);
            // The cursor is compared as its number in text, so "-11" matches but "-011" does not.
            const std::string found = std::to_string(static_cast<int>(Screen->Cursor()));
            if (found != Quoted(t, 2)) StepFailed("cursor " + Quoted(t, 2), "cursor " + found);
          });
  AddStep("expect message",
          {{"`expect message \"TEXT\"`",
            "the oldest message shown and not yet expected had that text; a message of several "
            "lines is written with `\\n` between them: `expect message \"/srv/x é uma "
            "pasta.\\nEscolha um nome de arquivo diferente.\"`"}},
          [this](const TScriptTokens& t) {
            Count(t, 3);
            ExpectMessage(Quoted(t, 2));
          });
}

// For code that runs from the event loop, where a thrown exception would have to pass through Qt.
// PlayStep throws the first entry once the step has settled.
void TScriptRunner::DeferFailure(std::string expected, std::string found) {
  deferred_.push_back({std::move(expected), std::move(found)});
}

// The kind is the dialog's object name. An answer serves one dialog; several of the same kind are
// used in the order they were left, and one whose dialog does not open stays waiting.
void TScriptRunner::AwaitDialog(const std::string& kind, std::function<void(QWidget*)> act) {
  awaited_.push_back({kind, std::move(act)});
}

void TScriptRunner::ReplacingFile(QWidget* dialog, const QString& file,
                                  const std::function<void()>& act) {
  // Clears replacingIn_ on leaving the function, also when act throws, so that later message boxes
  // are not taken for the question about this file.
  struct TEnd {
    QWidget*& dialog;
    ~TEnd() { dialog = nullptr; }
  } end{replacingIn_};
  replacingIn_ = dialog;
  // Only the file's name is kept, without its folder, because it is searched for in the text of
  // the message box.
  replacedName_ = QFileInfo(file).fileName();
  act();
}

bool TScriptRunner::AsksToReplace(const QMessageBox& box) const {
  // Three signs are needed: a replacement is under way, the box has a Yes button and its text
  // names the file. An error message about the same file with just an OK button is therefore still
  // recorded.
  if (!replacingIn_ || !box.button(QMessageBox::Yes) || !box.text().contains(replacedName_)) {
    return false;
  }
  // The question can belong to a window inside the dialog, so all its parents are followed up. A
  // box that belongs to another window is an ordinary message.
  for (const QWidget* owner = box.parentWidget(); owner; owner = owner->parentWidget()) {
    if (owner == replacingIn_) return true;
  }
  return false;
}

TScriptRunner::~TScriptRunner() {
  qApp->removeEventFilter(this);
}

// Reacts to windows as they show and returns false on each path, so no event is withheld from its
// receiver. The work itself is put on zero timers, because at this point the dialog is still in
// the middle of being shown.
bool TScriptRunner::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show) return false;
  if (auto* box = qobject_cast<QMessageBox*>(watched)) {
    if (AsksToReplace(*box)) {
      // The box is also the timer's context object, so nothing is clicked if it is destroyed
      // before the timer fires.
      QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Yes)->click(); });
      return false;
    }
    // The text waits for an `expect message` step; the box is closed without waiting for one, so
    // the program goes on.
    messages_.push_back(box->text().toStdString());
    CloseMessageBoxLater(box);
  } else if (auto* dialog = qobject_cast<QDialog*>(watched)) {
    if (!dialogShots_.empty()) {
      // Pictured as it opens, before its answer acts on it.
      const QString file = QString::fromStdString(dialogShots_.front());
      dialogShots_.pop_front();
      QTimer::singleShot(0, dialog, [this, dialog, file] { SaveShot(dialog, file); });
    }
    // Dialogs that the program answers itself use up no awaited answer and do not count as
    // unanswered. The check comes after the picture, so they can still be pictured.
    if (dialog->property(kAnsweredByProgram).toBool()) return false;
    const std::string kind = dialog->objectName().toStdString();
    for (auto it = awaited_.begin(); it != awaited_.end(); ++it) {
      // Answers for other kinds are passed over and stay in the queue, so a script may leave the
      // answer for a print dialog and the one for a preview in either order.
      if (it->kind != kind) continue;
      // The answer leaves the queue before it runs, so a second dialog of the same kind opened by
      // it gets the next answer and not this one again.
      std::function<void(QWidget*)> act = std::move(it->act);
      awaited_.erase(it);
      QTimer::singleShot(0, dialog, [act, dialog] { act(dialog); });
      return false;
    }
    // A window that blocks nothing waits for no answer: it stays open, as a person would keep it.
    if (dialog->windowModality() == Qt::NonModal) return false;
    // A blocking dialog with no answer would hold the script for good, so it is rejected, and its
    // title is kept for PlayStep to fail the step with.
    unanswered_.push_back(dialog->windowTitle().toStdString());
    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
  }
  return false;
}

int TScriptRunner::RunFile(const std::string& file, std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << file << ": cannot read the script\n";
    // A script that cannot be read gives 1, the same result as one that fails.
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  return RunText(text.str(), file, err);
}

// Gives 0 when the whole script held and 1 at the first failure, written as name:line with what
// was expected and found.
int TScriptRunner::RunText(const std::string& text, const std::string& name, std::ostream& err) {
  auto report = [&](int line, const std::string& step, const TStepFailed& f) {
    err << name << ":" << line << ": " << step << "\n  expected: " << f.expected
        << "\n  found: " << f.found << "\n";
    return 1;
  };
  TScript script;
  try {
    // The whole text is read before any step plays, so a line that cannot be read stops the run
    // without touching the program.
    script = ReadScript(text);
  } catch (const TScriptError& e) {
    return report(e.line, e.text, e.failure);
  }
  Settle();
  script_ = &script;
  next_ = 0;
  nestedFailures_.clear();
  // script_ points at a local variable, so it is set back to null however the function is left.
  // PlayWhile takes a null script_ as no script running.
  struct TEnd {
    const TScript*& script;
    ~TEnd() { script = nullptr; }
  } end{script_};
  while (next_ < script.steps.size()) {
    // The position moves on before the step plays: if the step opens something that calls
    // PlayWhile, that call has to continue with the following step and not repeat this one.
    const TScriptStep& step = script.steps[next_++];
    TStepFailed failure;
    const bool held = PlayStep(step, failure);
    if (!nestedFailures_.empty()) {
      const TFailedStep nested = nestedFailures_.front();
      return report(nested.step->line, nested.step->text, nested.failure);
    }
    if (!held) return report(step.line, step.text, failure);
  }
  try {
    // There is no next step to notice a message that the last one left, so it is checked here.
    CheckNoPendingMessage();
  } catch (const TStepFailed& f) {
    return report(script.lines, "(end of script)", f);
  }
  return 0;
}

// Plays one step and turns what it throws into a false result with the failure filled in. RunText
// and PlayWhile both use it, so no TStepFailed leaves a nested run through the code that called
// it.
bool TScriptRunner::PlayStep(const TScriptStep& step, TStepFailed& failure) {
  try {
    std::vector<std::string> words;
    for (const TScriptToken& t : step.tokens) words.push_back(t.text);
    if (!IsReadOnlyStep(words)) CheckNoPendingMessage();
    ++stepsPlayed_;
    Step(step.tokens);
    Settle();
    // Failures put aside during the step count only after it has settled, when answers on timers
    // have had their turn. The first is reported and the rest dropped, being often its
    // consequences; it also comes before an unanswered dialog.
    if (!deferred_.empty()) {
      const TStepFailed deferred = deferred_.front();
      deferred_.clear();
      throw deferred;
    }
    if (!unanswered_.empty()) {
      const std::string title = unanswered_.front();
      unanswered_.clear();
      Failed("an answer for every dialog", "the dialog \"" + title + "\" with no answer");
    }
  } catch (const TStepFailed& f) {
    failure = f;
    return false;
  }
  return true;
}

// Plays the following steps of the running script for as long as open() holds, for code that keeps
// a window open in the middle of a step. The result is true while steps remain, also when it
// stopped because of a failure, and false when no script is running.
bool TScriptRunner::PlayWhile(const std::function<bool()>& open) {
  while (script_ && next_ < script_->steps.size() && nestedFailures_.empty() && open()) {
    const TScriptStep& step = script_->steps[next_++];
    TStepFailed failure;
    // The failure is stored for RunText to report and ends this loop. The stored pointer stays
    // valid because the script lives in RunText until its end.
    if (!PlayStep(step, failure)) nestedFailures_.push_back({&step, failure});
  }
  return script_ && next_ < script_->steps.size();
}

void TScriptRunner::Settle() {
  SettleEvents();
}

void TScriptRunner::CheckNoPendingMessage() {
  // The oldest message is the one reported, and all are cleared so that they do not fail a later
  // run.
  if (!messages_.empty()) {
    const std::string text = messages_.front();
    messages_.clear();
    Failed("no message", "the message \"" + text + "\"");
  }
}

void TScriptRunner::Step(const TScriptTokens& t) {
  if (t.empty()) Failed("more words in the step", "the end of the line");
  if (t[0].quoted) Failed("a step name", "\"" + t[0].text + "\"");
  // Two words are tried before one: `expect focus edtNome` finds "expect focus", while `expect
  // edtNome.Text "x"` finds no such pair and falls back to "expect". A quoted second word is a
  // value, so `screenshot "dialog"` saves a file of that name.
  if (t.size() > 1 && !t[1].quoted) {
    auto two = steps_.find(t[0].text + " " + t[1].text);
    if (two != steps_.end()) return two->second.handler(t);
  }
  auto one = steps_.find(t[0].text);
  if (one == steps_.end()) Failed("a known step", "\"" + t[0].text + "\"");
  one->second.handler(t);
}

// Walks from the menu bar down, one caption at a time. For "Filtros > Carregar filtros..." the
// first turn finds the menu Filtros and takes its entries, and the second triggers the entry in
// them.
void TScriptRunner::ChooseMenuEntry(const std::string& path) {
  std::vector<QString> captions;
  const QString text = QString::fromStdString(path);
  for (const QString& caption : text.split(" > ")) captions.push_back(caption.trimmed());
  if (captions.size() < 2) Failed("a menu entry as \"MENU > ENTRY\"", "\"" + path + "\"");
  // Captions are compared as they read, without the & that marks a menu's key.
  auto caption = [](const QAction* action) { return action->text().remove('&'); };
  QList<QAction*> entries = window_.menuBar()->actions();
  std::string walked;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const QAction* action) {
      return !action->isSeparator() && caption(action) == captions[i];
    });
    const std::string name = captions[i].toStdString();
    if (found == entries.end()) {
      // A caption not found is answered with the ones that are there, so a misspelt step can be
      // corrected from the message alone.
      std::string offered;
      for (const QAction* action : entries) {
        if (action->isSeparator()) continue;
        offered += (offered.empty() ? "\"" : ", \"") + caption(action).toStdString() + "\"";
      }
      Failed("a menu entry \"" + name + "\"" + (walked.empty() ? "" : " in " + walked),
             offered.empty() ? std::string("no entries") : "only " + offered);
    }
    walked += (walked.empty() ? "" : " > ") + name;
    QAction* action = *found;
    if (!action->isEnabled()) Failed(walked + " enabled", "it is disabled");
    if (i + 1 == captions.size()) {
      // The last caption must be an entry and those before it menus, so a path that stops short or
      // goes too deep fails instead of doing nothing.
      if (action->menu()) Failed(walked + " to be an entry", "a menu");
      action->trigger();
      return;
    }
    QMenu* menu = action->menu();
    if (!menu) Failed(walked + " to be a menu", "an entry");
    // Opening a menu brings its entries up to date, as for a person.
    emit menu->aboutToShow();
    // Read after aboutToShow, since its handlers may add, remove or disable entries.
    entries = menu->actions();
  }
}

void TScriptRunner::SaveShot(QWidget* window, const QString& file) {
  if (!window->grab().save(file, "PNG")) {
    DeferFailure("a screenshot saved to " + file.toStdString(), "a file that cannot be written");
  }
}

// Understands three forms: "frmSessao" gives that form, "frmSessao.edtNome" a component in it, and
// "edtNome" alone a component of the active form. A form's name comes before a component's when
// there is no dot. It throws when nothing is found, so callers get no null.
TComponent* TScriptRunner::FindComponent(const std::string& path) const {
  TForm* form = nullptr;
  std::string name = path;
  const std::size_t dot = path.find('.');
  if (dot != std::string::npos) {
    const AnsiString formName = AnsiString::FromUtf8(path.substr(0, dot));
    for (TForm* f : Screen->Forms()) {
      if (SameText(f->Name(), formName)) form = f;
    }
    if (!form) Failed("a form named " + path.substr(0, dot), "none");
    name = path.substr(dot + 1);
  } else {
    for (TForm* f : Screen->Forms()) {
      if (SameText(f->Name(), AnsiString::FromUtf8(name))) return f;
    }
    form = Screen->ActiveForm();
    if (!form) Failed("an active child window", "none");
  }
  if (SameText(form->Name(), AnsiString::FromUtf8(name))) return form;
  TComponent* component = form->FindComponent(AnsiString::FromUtf8(name));
  if (!component) Failed("a control named " + name + " in " + Utf8(form->Name()), "none");
  return component;
}

// Components that are not controls, such as a dialog component, are found by name but cannot be
// clicked, so they fail here.
TControl* TScriptRunner::FindControl(const std::string& path) const {
  auto* control = dynamic_cast<TControl*>(FindComponent(path));
  if (!control) Failed(path + " to be a control", "a component that is not shown");
  return control;
}

void TScriptRunner::Click(const std::string& path) {
  if (!ClickControl(FindControl(path))) Failed(path + " visible", "it is hidden");
}

void TScriptRunner::Type(const std::string& utf8) {
  for (QChar c : QString::fromStdString(utf8)) {
    if (!TypeCharacter(c)) Failed("a control with the focus", "none");
    // Events settle after each character, because one may move the focus or change the text; the
    // next goes to whatever has the focus by then.
    Settle();
  }
}

void TScriptRunner::Key(const std::string& name) {
  auto it = KeyNames().find(name);
  if (it == KeyNames().end()) Failed("a known key", "\"" + name + "\"");
  // Backtab is Shift+Tab on a keyboard, so its event carries Shift; the other named keys have no
  // modifier.
  const Qt::KeyboardModifiers modifiers = it->second.first == Qt::Key_Backtab
                                              ? Qt::KeyboardModifiers(Qt::ShiftModifier)
                                              : Qt::KeyboardModifiers(Qt::NoModifier);
  if (!PressKey(it->second.first, it->second.second, modifiers)) {
    Failed("a control with the focus", "none");
  }
}

void TScriptRunner::Shortcut(const std::string& keys) {
  const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys));
  // An empty or unreadable text has no combination and "Ctrl+K, Ctrl+C" has two; the step presses
  // exactly one.
  if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
    Failed("one key combination such as \"Ctrl+P\" or \"F2\"", "\"" + keys + "\"");
  }
  const Qt::Key key = sequence[0].key();
  const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
  // A combination with Ctrl or Alt types no character.
  QString text;
  // Only printable ASCII keys with no modifier besides Shift type text: "S" gives "s", "Shift+S"
  // gives "S", and "Ctrl+S" and "F2" give none. Letters need lowering because Qt's key codes for
  // them are the capitals.
  if (!(modifiers & ~Qt::ShiftModifier) && key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
    text = QChar(key);
    if (!(modifiers & Qt::ShiftModifier)) text = text.toLower();
  }
  if (!PressKey(key, text, modifiers)) Failed("a control with the focus", "none");
}

void TScriptRunner::Select(const std::string& path, const std::string& indexText) {
  // Also null when the control has no widget, so that case fails with the same message.
  auto* combo = qobject_cast<QComboBox*>(FindControl(path)->Widget());
  if (!combo) Failed(path + " to be a combo box", "another control");
  const std::optional<long long> index = ParseInteger(indexText, 0, combo->count() - 1);
  if (!index) Failed("an item index from 0 to " + std::to_string(combo->count() - 1), indexText);
  if (!ChooseItem(combo, static_cast<int>(*index))) {
    Failed("the list of " + path + " open", "it did not open");
  }
}

void TScriptRunner::Activate(const std::string& formName) {
  auto* form = dynamic_cast<TForm*>(FindComponent(formName));
  if (!form || !form->SubWindow() || !form->Showing())
    Failed("an open child window " + formName, "none");
  QMdiSubWindow* window = form->SubWindow();
  // The point is in the middle of the window's width and 4 pixels from its top, which falls on the
  // title bar and away from the buttons at its ends.
  MouseClickAt(window, QPoint(window->width() / 2, 4));
  Settle();
  if (Screen->ActiveForm() != form) {
    Failed(formName + " active",
           Screen->ActiveForm() ? Utf8(Screen->ActiveForm()->Name()) : "none");
  }
}

void TScriptRunner::Close(const std::string& formName) {
  auto* form = dynamic_cast<TForm*>(FindComponent(formName));
  if (!form || !form->SubWindow() || !form->Showing())
    Failed("an open child window " + formName, "none");
  // Goes through the window's close event, as its own close button does, so the form can still ask
  // something or refuse.
  form->SubWindow()->close();
}

void TScriptRunner::ExpectProperty(const std::string& target, const std::string& value) {
  std::string path = target;
  std::string property;
  // Font properties contain a dot themselves, so they are tried first as endings:
  // "edtNome.Font.Height" splits into "edtNome" and "Font.Height". Otherwise the last dot
  // separates them, and "frmSessao.edtNome.Text" gives "frmSessao.edtNome" and "Text".
  for (const char* nested : {".Font.Height", ".Font.Style", ".Font.Name", ".Font.Color"}) {
    const std::size_t at = target.rfind(nested);
    if (at != std::string::npos && at + std::string(nested).size() == target.size()) {
      path = target.substr(0, at);
      // Adding 1 skips the leading dot.
      property = nested + 1;
    }
  }
  if (property.empty()) {
    const std::size_t dot = target.rfind('.');
    if (dot == std::string::npos) Failed("NAME.PROPERTY", target);
    path = target.substr(0, dot);
    property = target.substr(dot + 1);
  }
  TComponent* component = FindComponent(path);
  const TPropertyInfo* info = component->ClassType().FindProperty(property);
  // A property that exists but cannot be read is reported like one that does not exist.
  if (!info || !info->get) Failed("a property " + property + " of " + path, "no such property");
  const std::string found = Utf8(info->get(*component));
  // Values are compared as text, exactly, so case and spaces count.
  if (found != value) Failed(target + " \"" + value + "\"", "\"" + found + "\"");
}

void TScriptRunner::ExpectFocus(const std::string& path) {
  TComponent* expected = FindComponent(path);
  TControl* focused = TControl::FromWidget(QApplication::focusWidget());
  // The component itself is compared and not its name, so a control of the same name in another
  // form does not pass.
  if (focused != expected) {
    Failed("the focus on " + path, focused ? Utf8(focused->Name()) : std::string("no control"));
  }
}

void TScriptRunner::ExpectMessage(const std::string& text) {
  if (messages_.empty()) Failed("the message \"" + text + "\"", "no message");
  const std::string shown = messages_.front();
  // The message is taken off the queue before the comparison, so it is used up even when its text
  // differs.
  messages_.pop_front();
  if (shown != text) Failed("the message \"" + text + "\"", "the message \"" + shown + "\"");
}

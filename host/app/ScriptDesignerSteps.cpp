/*
 * Adds the scripted steps that open, drive and check the report designer through its own buttons,
 * property grid and mouse events. The steps share one session: `answer designer stay` puts the
 * open window in it and plays the following steps from inside the dialog's callback, until the
 * window is closed. The answers for unsaved edits and for a file changed on disk wait in the same
 * session until a save or close uses them. They have to be given before that step, because the
 * dialogs open during its click.
 */
#include "app/ScriptDesignerSteps.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>
#include <optional>

#include "app/ScriptRunner.h"
#include "qr/DesignerWindow.h"
#include "qr/ReportDefinition.h"
#include "qr/designer/DesignView.h"
#include "qr/designer/DesignerModel.h"
#include "qr/designer/ElementKinds.h"
#include "qr/designer/PageTab.h"
#include "qr/designer/PropertyGrid.h"
#include "qr/designer/UnsavedQuestion.h"
#include "rtl/NumberText.h"
#include "vcl/PersonInput.h"
#include "vcl/TypeInfo.h"

namespace {
// Returns false for a button that is missing or disabled and leaves it to the caller whether that
// fails the step.
bool Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QPushButton*>(name);
  if (!button || !button->isEnabled()) return false;
  MouseClick(button);
  return true;
}

// The tabs that hold the widget come forward, as a person brings them before clicking in them.
void BringForward(QWidget* widget) {
  // A QTabWidget keeps its pages in an inner stack, so the tab widget is the grandparent of a
  // page. The walk goes on up to the window, which also brings outer tabs forward when tabs are
  // nested.
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    QWidget* stack = w->parentWidget();
    if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr) {
      tabs->setCurrentWidget(w);
    }
  }
}

// Clicks the button inside the designer's tab that holds it; fails the step when it cannot.
void ClickInTab(TDesignerWindow& designer, const char* name, const char* caption) {
  auto* button = designer.findChild<QPushButton*>(name);
  if (button) BringForward(button);
  if (!Click(&designer, name)) StepFailed(std::string("a button ") + caption, "none enabled");
}

// A quoted number is refused: rows 5 gives a count, rows "5" does not. The range starts at 0, so a
// step can expect no rows or pages.
std::optional<long long> Count(const TScriptToken& token) {
  return token.quoted ? std::nullopt : ParseInteger(token.text, 0, 1000000000);
}

// expect designer rows N, pages N and error "TEXT": what the last Testar a consulta or Testar
// gave.
void ExpectTestResult(TDesignerWindow& designer, const TScriptTokens& t) {
  // A quoted word becomes empty text here, matches none of the three kinds and ends in the message
  // that lists the valid forms.
  const std::string what = t[2].quoted ? "" : t[2].text;
  if (what == "rows" || what == "pages") {
    const std::optional<long long> expected = Count(t[3]);
    if (!expected) StepFailed("expect designer " + what + " N, N a whole number", Written(t));
    long long found = designer.Pages().Count();
    if (what == "rows") {
      auto* rows = designer.findChild<QTableWidget*>("tblRows");
      // A table that does not exist counts as 0 rows, so expect designer rows 0 also passes before
      // the table is made.
      found = rows ? rows->rowCount() : 0;
    }
    if (found != *expected) {
      StepFailed(t[3].text + " " + what, std::to_string(found) + " " + what);
    }
    return;
  }
  if (what != "error" || !t[3].quoted) {
    StepFailed("expect designer rows N, expect designer pages N or expect designer error \"TEXT\"",
               Written(t));
  }
  auto* error = designer.findChild<QLabel*>("lblQueryError");
  const std::string shown = error ? error->text().toStdString() : std::string();
  // Empty text needs its own case, because find with an empty string succeeds on every message.
  // Otherwise a part is enough: "column" matches the message "no such column: x".
  const bool matches =
      t[3].text.empty() ? shown.empty() : shown.find(t[3].text) != std::string::npos;
  if (!matches) {
    StepFailed(t[3].text.empty() ? "no error of the query"
                                 : "an error of the query with \"" + t[3].text + "\"",
               shown.empty() ? "none" : "\"" + shown + "\"");
  }
}

// Moves the mouse with the left button held: a move has no button that caused it, hence NoButton,
// while LeftButton is the state that tells the view a drag is going on. sendEvent delivers it
// before returning, so the moves arrive in order.
void SendMove(QWidget* view, const QPointF& at) {
  QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &move);
}

// What the designer steps hand to each other. The designer is a QPointer, which turns null when
// the window is destroyed; the two answers are empty until a step gives one.
struct TDesignerSession {
  QPointer<TDesignerWindow> designer;
  std::optional<TUnsavedAnswer> unsaved;
  std::optional<TChangedAnswer> changed;

  // The gate for the steps that act on the designer: a window that is gone or hidden fails the
  // step here, so callers can use the reference without a check of their own.
  TDesignerWindow& Open() const {
    if (!designer || !designer->isVisible()) {
      StepFailed("an open designer (answer designer stay)", "none");
    }
    return *designer;
  }
};

// Plays a drag as a press, five moves and a release. DX and DY are page points, while mouse events
// need widget positions, so the distance is added on the page and the result converted back; this
// keeps it right at whatever scale the view shows the page.
void Drag(TDesignerWindow& designer, const TScriptTokens& t) {
  TDesignView& view = designer.Page().View();
  const AnsiString name = AnsiString::FromUtf8(t[2].text);
  const std::optional<long long> dx = ParseInteger(t[3].text, -10000, 10000);
  const std::optional<long long> dy = ParseInteger(t[4].text, -10000, 10000);
  if (!dx || !dy) StepFailed("designer drag NAME DX DY, in whole points", Written(t));
  // A null box means that the view has no such element to take hold of.
  const QRectF box = view.WidgetBox(name);
  if (box.isNull()) StepFailed("an element " + t[2].text + " on the page", "none");
  const QPoint from = box.center().toPoint();
  const QPointF page = view.PagePoint(box.center());
  const QPoint to =
      view.WidgetPoint(page + QPointF(static_cast<double>(*dx), static_cast<double>(*dy)))
          .toPoint();
  MousePressAt(&view, from);
  constexpr int kSteps = 5;
  // For a distance of 50 by 20 pixels the moves land at 10,4, then 20,8, and so on to 50,20. The
  // last one is exactly the release position.
  for (int i = 1; i <= kSteps; ++i) SendMove(&view, from + (to - from) * i / kSteps);
  MouseReleaseAt(&view, to);
}

void ExpectDesigner(TDesignerWindow& designer, const TScriptTokens& t) {
  // The word count chooses the form, with expect and designer counted: four words check a test
  // result, as in expect designer rows 3, and five check a property.
  if (t.size() == 4) return ExpectTestResult(designer, t);
  if (t.size() != 5 || !t[4].quoted) {
    StepFailed("expect designer NAME PROPERTY \"VALUE\"", Written(t));
  }
  const TReportDefinition& definition = designer.Model().Definition();
  const AnsiString name = AnsiString::FromUtf8(t[2].text);
  // The report is compared by name first, so that its own properties can be checked like those of
  // the components within it.
  const TComponent* object =
      SameText(name, definition.Name()) ? &definition : definition.FindComponent(name);
  if (!object) StepFailed("an element, band or report " + t[2].text, "none");
  const TPropertyInfo* info = object->ClassType().FindProperty(t[3].text);
  // A property that cannot be read fails in the same way as one that does not exist.
  if (!info || !info->get) StepFailed("a property " + t[3].text + " of " + t[2].text, "none");
  const std::string found = info->get(*object).ToUtf8();
  // The whole value must match, unlike the error text of a query, where a part is enough.
  if (found != t[4].text) StepFailed(t[3].text + " \"" + t[4].text + "\"", "\"" + found + "\"");
}

// The answer to the question of a file saved by someone else serves the save that comes next, and
// only when the file changed since the designer read it.
void AwaitChangedAnswer(TScriptRunner& runner, TDesignerSession& session) {
  // Reading session.changed first means that Open and the disk check run only when an answer
  // waits.
  if (session.changed && session.Open().Model().ChangedOnDisk()) {
    static const std::pair<TChangedAnswer, const char*> kButtons[] = {
        {TChangedAnswer::caReload, "btnChangedReload"},
        {TChangedAnswer::caSave, "btnChangedSave"},
        {TChangedAnswer::caCancel, "btnChangedCancel"}};
    const char* answer = nullptr;
    for (const auto& [choice, button] : kButtons) {
      if (choice == *session.changed) answer = button;
    }
    // Only registers the click; the caller then starts the save that raises the question. The
    // lambda copies a pointer to a string literal, which outlives this function.
    runner.AwaitDialog("qrChanged", [answer](QWidget* question) { Click(question, answer); });
  }
  // The answer is dropped even when the file had not changed, so it cannot reach a later save by
  // surprise.
  session.changed.reset();
}

// Chooses the action by verb and word count together, so a known verb with too few or too many
// words falls through to the message at the end. The open designer is looked up first: without
// one, the step fails whatever its words are.
void DesignerStep(TScriptRunner& runner, TDesignerSession& session, const TScriptTokens& t) {
  TDesignerWindow& designer = session.Open();
  const std::string verb = t.size() > 1 && !t[1].quoted ? t[1].text : "";
  if (verb == "select" && t.size() == 3) {
    const AnsiString name = AnsiString::FromUtf8(t[2].text);
    const TReportDefinition& definition = designer.Model().Definition();
    // The empty name skips the lookup and gives an empty selection, which stands for the report
    // itself.
    if (!name.IsEmpty() && !definition.FindComponent(name)) {
      StepFailed("an element or band " + t[2].text, "none");
    }
    designer.Page().View().Select(name.IsEmpty() ? TNames{} : TNames{name});
  } else if (verb == "set" && t.size() == 4 && t[3].quoted) {
    // The value goes through the property grid and so acts on the current selection; a script
    // selects before it sets.
    if (!designer.Page().Grid().Set(t[2].text, QString::fromStdString(t[3].text))) {
      StepFailed("a property " + t[2].text + " in the property grid", "none");
    }
  } else if (verb == "drag" && t.size() == 5) {
    Drag(designer, t);
  } else if (verb == "add" && t.size() == 4) {
    const TElementKindInfo* kind = FirstKindOfClass(AnsiString::FromUtf8(t[2].text));
    if (!kind) StepFailed("a kind of element such as TReportLabel", t[2].text);
    const auto* band = dynamic_cast<const TReportBand*>(
        designer.Model().Definition().FindComponent(AnsiString::FromUtf8(t[3].text)));
    // The cast gives null both for an unknown name and for a component that is no band, so an
    // element's name is refused here too.
    if (!band) StepFailed("a band " + t[3].text, "none");
    // The palette button takes no band of its own, so the band is selected first to tell the
    // designer where the new element goes.
    designer.Page().View().Select({band->Name()});
    Click(&designer, kind->button);
  } else if ((verb == "undo" || verb == "redo") && t.size() == 2) {
    // A disabled button means that there is nothing to undo or redo, and the step fails.
    if (!Click(&designer, verb == "undo" ? "btnUndo" : "btnRedo")) {
      StepFailed("an edit to " + verb, "none");
    }
  } else if (verb == "screenshot" && t.size() == 3 && t[2].quoted) {
    // Lets the runner settle first, so that the picture shows the result of the steps before.
    runner.Settle();
    if (!designer.grab().save(QString::fromStdString(t[2].text), "PNG")) {
      StepFailed("a screenshot saved to " + t[2].text, "a file that cannot be written");
    }
  } else if (verb == "test" && t.size() == 2) {
    ClickInTab(designer, "btnTryOut", "Testar");
  } else if (verb == "test" && t.size() == 3 && IsWord(t, 2, "query")) {
    designer.Query();  // its tab is made as it first shows
    ClickInTab(designer, "btnTestQuery", "Testar a consulta");
  } else if (verb == "save" && t.size() == 2) {
    // Has to come before the click, as the question about the changed file would open during the
    // save.
    AwaitChangedAnswer(runner, session);
    Click(&designer, "btnSave");
  } else if (verb == "close" && t.size() == 2) {
    // Without unsaved edits no question comes up, so no answer is needed. With them, a missing
    // answer fails the step before the button is clicked and the designer stays open.
    if (designer.Modified()) {
      if (!session.unsaved) {
        StepFailed("a designer with no unsaved edits, or answer unsaved discard|save before",
                   "unsaved edits");
      }
      const char* answer =
          *session.unsaved == TUnsavedAnswer::uaSave ? "btnUnsavedSave" : "btnUnsavedDiscard";
      runner.AwaitDialog("qrUnsaved", [answer](QWidget* question) { Click(question, answer); });
      // Only the save can meet a file changed by someone else. Both answers are registered before
      // the close is clicked, since one question can follow the other within that click.
      if (*session.unsaved == TUnsavedAnswer::uaSave) AwaitChangedAnswer(runner, session);
    }
    // Cleared whether it was used or not: each close needs its own answer.
    session.unsaved.reset();
    Click(&designer, "btnClose");
  } else {
    StepFailed(
        "designer select|set|drag|add|undo|redo|test|test query|save|close|screenshot with its "
        "words",
        Written(t));
  }
}
}  // namespace

void AddDesignerSteps(TScriptRunner& runner) {
  // Each step that needs the session holds its own shared pointer to it, so it lives as long as
  // the steps do, well after this function returns.
  auto session = std::make_shared<TDesignerSession>();
  runner.AddStep(
      "answer designer",
      {{"`answer designer close`", "the next report designer is closed"},
       {"`answer designer stay`",
        "the next report designer stays open: the `designer` steps that follow act on it, until "
        "`designer close`"}},
      [&runner, session](const TScriptTokens& t) {
        const bool stay = IsWord(t, 2, "stay");
        if (t.size() != 3 || !(stay || IsWord(t, 2, "close"))) {
          StepFailed("answer designer close or answer designer stay", Written(t));
        }
        // The handler runs once the designer shows, not while this step plays; the step itself
        // only checks its words and leaves the handler waiting.
        runner.AwaitDialog("qrDesigner", [&runner, session, stay](QWidget* dialog) {
          auto* designer = dynamic_cast<TDesignerWindow*>(dialog);
          if (!stay) {
            // The failure is deferred, not raised on the spot, so that the handler can go on and
            // close the window below.
            if (!Click(dialog, "btnClose"))
              runner.DeferFailure("a designer with a close button", "none");
            // If the click left the window open, it is ended directly; otherwise the script would
            // wait on the dialog.
            if (dialog->isVisible()) designer->done(QDialog::Rejected);
            return;
          }
          session->designer = designer;
          // Plays the next steps from within this handler while the designer is visible. The
          // condition holds its own QPointer, so a window destroyed by one of those steps ends the
          // loop instead of leaving a dangling pointer.
          runner.PlayWhile([designer = QPointer<TDesignerWindow>(designer)] {
            return designer && designer->isVisible();
          });
          // A script that ended or failed with the designer open leaves it unsaved.
          if (session->designer && session->designer->isVisible()) {
            runner.DeferFailure("designer close before the end of the script", "the designer open");
            session->designer->done(QDialog::Rejected);
          }
          // From here a designer step fails in Open until another designer is kept open.
          session->designer = nullptr;
        });
      });
  runner.AddStep("answer unsaved",
                 {{"`answer unsaved discard` / `answer unsaved save`",
                   "the next `designer close` with unsaved edits answers **Descartar** / "
                   "**Salvar**"}},
                 [session](const TScriptTokens& t) {
                   const bool save = IsWord(t, 2, "save");
                   if (t.size() != 3 || !(save || IsWord(t, 2, "discard"))) {
                     StepFailed("answer unsaved discard or answer unsaved save", Written(t));
                   }
                   // A second answer given before a close replaces the first.
                   session->unsaved = save ? TUnsavedAnswer::uaSave : TUnsavedAnswer::uaDiscard;
                 });
  runner.AddStep(
      "answer changed",
      {{"`answer changed reload` / `answer changed save` / `answer changed cancel`",
        "the next `designer save` (or the save of a `designer close` answered `answer unsaved "
        "save`), when the file was saved by someone else since the designer read it, answers "
        "**Recarregar** / **Salvar mesmo assim** / **Cancelar**; without an answer that question "
        "is cancelled and the step fails"}},
      [session](const TScriptTokens& t) {
        static const std::pair<const char*, TChangedAnswer> kWords[] = {
            {"reload", TChangedAnswer::caReload},
            {"save", TChangedAnswer::caSave},
            {"cancel", TChangedAnswer::caCancel}};
        for (const auto& [word, answer] : kWords) {
          if (t.size() == 3 && IsWord(t, 2, word)) {
            session->changed = answer;
            return;
          }
        }
        // Reached when the word count is wrong or none of the three words fits, since a match
        // returns from the loop.
        StepFailed("answer changed reload, answer changed save or answer changed cancel",
                   Written(t));
      });
  runner.AddStep(
      "designer",
      {{"`designer select NAME`",
        "selects the element or band NAME in the designer (`designer select \"\"` selects the "
        "report)"},
       {"`designer set PROPERTY \"VALUE\"`",
        "gives the property that value in the property grid, on the selection (`Font.Style` as "
        "`\"fsBold, fsItalic\"`)"},
       {"`designer drag NAME DX DY`",
        "drags the element NAME with the mouse, from its middle, by DX and DY points (snapping "
        "as a person's drag does)"},
       {"`designer add KIND BAND`",
        "adds an element of the class KIND (`TReportLabel`, `TReportField`, `TReportTotal`, "
        "`TReportParameter`, `TReportSystemData`: the page number, `TReportChart`: a chart of a "
        "total of a group that closes within BAND) to the band BAND from the palette; it is then "
        "the selection"},
       {"`designer undo` / `designer redo`", "**Desfazer** / **Refazer**"},
       {"`designer test`",
        "**Testar**: runs the report and lays out its pages (a query that fails shows its "
        "message, to expect)"},
       {"`designer test query`",
        "**Testar a consulta**: runs the query and shows its rows (the first 500) or its error "
        "in the **Consulta** tab"},
       {"`designer save`", "**Salvar**"},
       {"`designer screenshot \"FILE\"`", "saves a picture (PNG) of the designer as it is"},
       {"`designer close`",
        "**Fechar**; fails while there are unsaved edits, unless `answer unsaved discard` or "
        "`answer unsaved save` came before"}},
      [&runner, session](const TScriptTokens& t) { DesignerStep(runner, *session, t); });
  // Open is called before the words are looked at, so these checks work only between answer
  // designer stay and the close; a test result cannot be checked afterwards.
  runner.AddStep("expect designer",
                 {{"`expect designer NAME PROPERTY \"VALUE\"`",
                   "the property of the element, band or report NAME holds that value in the "
                   "designer's definition"},
                  {"`expect designer rows N`", "the last `designer test query` shows N rows"},
                  {"`expect designer error \"TEXT\"`",
                   "the error that the last `designer test query` shows holds TEXT; "
                   "`expect designer error \"\"`: it shows none"},
                  {"`expect designer pages N`", "the last `designer test` laid out N pages"}},
                 [session](const TScriptTokens& t) { ExpectDesigner(session->Open(), t); });
}

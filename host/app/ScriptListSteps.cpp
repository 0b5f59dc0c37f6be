/*
 * Answers search lists and pick lists in scripted sessions and lets a script check what they
 * offered. The two answer steps leave a function with the runner, which calls it when a dialog
 * named vclSearchList or vclPickList shows. Before choosing anything, that function copies the
 * list's keys into runner.Offered(), where a later `expect offered` step compares them. Each new
 * list replaces the keys of the one before.
 */
#include "app/ScriptListSteps.h"

#include <QDialog>

#include "app/ScriptRunner.h"
#include "qsl/ListAnswers.h"
#include "qsl/RowsModel.h"
#include "vcl/PersonInput.h"

namespace {
// Only spaces at the end go: "12  " becomes "12", while " 12" keeps its leading space.
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The quoted keys of a step from its word at first on.
std::vector<std::string> Keys(const TScriptTokens& t, std::size_t first) {
  std::vector<std::string> keys;
  for (std::size_t i = first; i < t.size(); ++i) {
    // A bare word among the keys fails the step while it is read, before any dialog is awaited.
    if (!t[i].quoted) StepFailed("quoted keys", t[i].text);
    keys.push_back(TrimRight(t[i].text));
  }
  return keys;
}

void AnswerSearch(TScriptRunner& runner, QWidget* dialog, const std::string& key) {
  const TListWidgets list = ListWidgetsOf(dialog);
  if (!list.model) return static_cast<void>(static_cast<QDialog*>(dialog)->reject());
  // The keys are kept before the list is answered, so they can be checked even after a cancelled
  // search or a key that was not found.
  runner.Offered() = OfferedKeys(*list.model);
  // `answer search cancel` arrives here as an empty key.
  if (key.empty()) {
    KeyClickOn(dialog, Qt::Key_Escape);
    return;
  }
  const int row = RowOfKey(*list.model, key);
  if (row < 0) {
    runner.DeferFailure("the search list to offer \"" + key + "\"", "a list without it");
    static_cast<QDialog*>(dialog)->reject();
    return;
  }
  ChooseSearchRow(list, row);
}

void AnswerPick(TScriptRunner& runner, QWidget* dialog, const std::vector<std::string>& keys,
                const std::string& mode) {
  const TListWidgets list = ListWidgetsOf(dialog);
  if (!list.model) return static_cast<void>(static_cast<QDialog*>(dialog)->reject());
  runner.Offered() = OfferedKeys(*list.model);
  if (mode == "cancel") return ClickCancel(dialog);
  // For "none" the keys are empty and the last argument is false, so no row is asked for and
  // nothing can be missing; OK then confirms an empty choice.
  const std::vector<std::string> missing = CheckPickRows(dialog, keys, mode == "all");
  if (!missing.empty()) {
    // Only the first missing key is named in the failure, even when several are not offered.
    runner.DeferFailure("the pick list to offer \"" + missing.front() + "\"", "a list without it");
    return ClickCancel(dialog);
  }
  ClickOk(dialog);
}
}  // namespace

void AddListSteps(TScriptRunner& runner) {
  runner.AddStep("answer search",
                 {{"`answer search \"KEY\"`", "the next search list chooses the row of KEY"},
                  {"`answer search cancel`", "the next search list is cancelled"}},
                 [&runner](const TScriptTokens& t) {
                   if (t.size() != 3)
                     StepFailed("answer search \"KEY\" or answer search cancel", "another form");
                   const std::string key = t[2].quoted ? TrimRight(t[2].text) : std::string();
                   if (!t[2].quoted && t[2].text != "cancel")
                     StepFailed("a key or cancel", t[2].text);
                   runner.AwaitDialog("vclSearchList", [&runner, key](QWidget* dialog) {
                     AnswerSearch(runner, dialog, key);
                   });
                 });
  runner.AddStep(
      "answer pick",
      {{"`answer pick \"KEY\" ...`", "the next pick list checks exactly these keys and confirms"},
       {"`answer pick all` / `none` / `cancel`",
        "the next pick list checks every row, or none, and confirms; or is cancelled"}},
      [&runner](const TScriptTokens& t) {
        if (t.size() < 3) StepFailed("the keys to pick, or all, none or cancel", "nothing");
        std::string mode = "keys";
        std::vector<std::string> keys;
        // A bare word must stand alone, so `answer pick all "12"` fails; quoted, "all" is an
        // ordinary key.
        if (!t[2].quoted) {
          mode = t[2].text;
          if (t.size() != 3 || (mode != "all" && mode != "none" && mode != "cancel")) {
            StepFailed("all, none or cancel", mode);
          }
        } else {
          keys = Keys(t, 2);
        }
        runner.AwaitDialog("vclPickList", [&runner, keys, mode](QWidget* dialog) {
          AnswerPick(runner, dialog, keys, mode);
        });
      });
  runner.AddStep("expect offered",
                 {{"`expect offered \"KEY\" ...`",
                   "the last search or pick list offered exactly these keys, in this order"}},
                 [&runner](const TScriptTokens& t) {
                   const std::vector<std::string> keys = Keys(t, 2);
                   // Both order and number count: keys "1" "2" do not match an offer of "2" "1",
                   // nor one of "1" "2" "3". With no keys given, the step holds only if nothing
                   // was offered.
                   if (keys != runner.Offered()) {
                     auto join = [](const std::vector<std::string>& list) {
                       std::string out;
                       for (const std::string& k : list)
                         out += (out.empty() ? "\"" : " \"") + k + "\"";
                       return out.empty() ? std::string("nothing") : out;
                     };
                     StepFailed("offered " + join(keys), "offered " + join(runner.Offered()));
                   }
                 });
}

/*
 * Answers the save and load prompts of saved filters in a scripted session. The step itself only
 * checks its words and leaves an answer with the runner for the next dialog whose object name is
 * frmFiltros. When that dialog shows, the answer tells the two prompts apart by what they hold, a
 * combo box "name" for saving or a list "names" for loading, and acts through mouse and keyboard.
 * It runs outside the step's handler by then, so what goes wrong is handed to DeferFailure, and
 * the dialog is cancelled so that it does not stay open.
 */
#include "app/ScriptFilterSteps.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include "app/ScriptRunner.h"
#include "qsl/ListAnswers.h"
#include "vcl/PersonInput.h"

namespace {
// The period's offered choices, as the step names them.
int PeriodIndex(const QComboBox& periods, const std::string& period) {
  // The entry for fixed dates has an empty key as its item data, so "datas fixas" is looked up as
  // an empty string; another period is its own key. The result is -1 when the box does not offer
  // it.
  const QString key = period == "datas fixas" ? QString() : QString::fromStdString(period);
  return periods.findData(key);
}

std::string Offered(const QComboBox& periods) {
  std::string out;
  for (int i = 0; i < periods.count(); ++i) {
    const QString key = periods.itemData(i).toString();
    out += (out.empty() ? "\"" : ", \"") +
           (key.isEmpty() ? std::string("datas fixas") : key.toStdString()) + "\"";
  }
  return out;
}

void AnswerSave(TScriptRunner& runner, QWidget* dialog, QComboBox& name, const std::string& text,
                const std::string& period) {
  // The period comes before the name, so one that is not offered cancels the prompt before
  // anything is typed. An empty period leaves the box as the dialog set it.
  if (!period.empty()) {
    auto* periods = dialog->findChild<QComboBox*>("period");
    const int index = periods ? PeriodIndex(*periods, period) : -1;
    if (index < 0) {
      runner.DeferFailure("the period \"" + period + "\" offered",
                          periods ? "only " + Offered(*periods) : std::string("no period"));
      return ClickCancel(dialog);
    }
    if (!ChooseItem(periods, index)) {
      runner.DeferFailure("the list of periods open", "it did not open");
      return ClickCancel(dialog);
    }
  }
  QLineEdit* line = name.lineEdit();
  line->setFocus();
  // With the old text selected, the typed name replaces it instead of being added to it.
  line->selectAll();
  TypeInto(line, QString::fromStdString(text));
  ClickOk(dialog);
}

void AnswerLoad(TScriptRunner& runner, QWidget* dialog, QListWidget& names,
                const std::string& text) {
  // The whole name has to match: "Vendas" does not find "Vendas 2". If several entries match, the
  // first is clicked.
  const QList<QListWidgetItem*> found =
      names.findItems(QString::fromStdString(text), Qt::MatchExactly);
  if (found.isEmpty()) {
    std::string saved;
    for (int i = 0; i < names.count(); ++i) {
      saved += (saved.empty() ? "\"" : ", \"") + names.item(i)->text().toStdString() + "\"";
    }
    runner.DeferFailure("saved filters named \"" + text + "\"", "only " + saved);
    return ClickCancel(dialog);
  }
  const QRect cell = names.visualItemRect(found.front());
  MouseClickAt(names.viewport(), cell.center());
  ClickOk(dialog);
}

void Answer(TScriptRunner& runner, QWidget* dialog, const std::string& text, bool cancel,
            const std::string& period) {
  // Cancelling comes before the search for widgets, so it works alike for both prompts.
  if (cancel) return ClickCancel(dialog);
  if (auto* name = dialog->findChild<QComboBox*>("name")) {
    AnswerSave(runner, dialog, *name, text, period);
  } else if (auto* names = dialog->findChild<QListWidget*>("names")) {
    if (!period.empty()) {
      runner.DeferFailure("a prompt to save filters, for the period", "the prompt to load them");
      return ClickCancel(dialog);
    }
    AnswerLoad(runner, dialog, *names, text);
  }
  // The save prompt that refused its answer and said why stays open; it is cancelled.
  if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
}
}  // namespace

void AddFilterSteps(TScriptRunner& runner) {
  runner.AddStep(
      "answer filters",
      {{"`answer filters \"NAME\"` / `answer filters cancel`",
        "the next prompt of **Filtros** takes NAME and is confirmed (saving: NAME typed as the "
        "name; loading: the saved filters of that name), or is cancelled; replacing saved filters "
        "asks first, a message to expect"},
       {"`answer filters \"NAME\" period \"PERIOD\"`",
        "the same for saving, with the period kept as `datas fixas`, `mês atual`, `mês "
        "anterior`, `últimos 7 dias` or `ano atual`"}},
      [&runner](const TScriptTokens& t) {
        const bool cancel = t.size() == 3 && !t[2].quoted && t[2].text == "cancel";
        // Three words end in the quoted name; five add the bare word period and a quoted period. A
        // quoted "cancel" is therefore the name of a filter, and only the bare word cancels.
        const bool named = (t.size() == 3 || (t.size() == 5 && !t[3].quoted &&
                                              t[3].text == "period" && t[4].quoted)) &&
                           t[2].quoted;
        if (!cancel && !named) {
          StepFailed(
              "answer filters \"NAME\", answer filters \"NAME\" period \"PERIOD\" or answer "
              "filters cancel",
              "another form");
        }
        const std::string text = t[2].text;
        const std::string period = t.size() == 5 ? t[4].text : std::string();
        runner.AwaitDialog("frmFiltros", [&runner, text, cancel, period](QWidget* dialog) {
          Answer(runner, dialog, text, cancel, period);
        });
      });
}

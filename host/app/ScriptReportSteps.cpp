/*
 * Answers the print dialog, the report preview, file dialogs and text prompts in scripted
 * sessions, and checks the parameters that the last report run took. Each answer step checks its
 * words at once, then leaves a function with the runner under the object name of the dialog it is
 * meant for. That function fills in the dialog when it shows, and an export from the preview
 * leaves a second answer for the file dialog its button opens. The answers run outside the step's
 * handler, so they report through DeferFailure, while the checks made in the handlers use
 * StepFailed.
 */
#include "app/ScriptReportSteps.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/ScriptRunner.h"
#include "qr/PreviewWindow.h"
#include "qr/ReportDesignerDialog.h"
#include "qr/ReportExport.h"
#include "vcl/PersonInput.h"

namespace {
// An index past the end gives false, so a step's form can be tested in one condition whatever its
// length.
bool IsQuoted(const TScriptTokens& tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].quoted;
}

// A file named in a script is found from the session's working folder, whatever folder a dialog
// starts in.
QString FileOf(const TScriptToken& token) {
  // The path is made absolute while the step is read, so a later change of folder by a dialog does
  // not move the file.
  return QFileInfo(QString::fromStdString(token.text)).absoluteFilePath();
}

// A dialog that refused its answer and said why in a message stays open; it is closed.
void CloseIfOpen(QWidget* dialog) {
  if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
}

// Clicks the button of that name; false when the window has none.
bool Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QPushButton*>(name);
  if (button) MouseClick(button);
  return button != nullptr;
}

// Clicks the first button with the accept role, found by role and not by caption or name. It gives
// false when there is no button box or no such button, which the callers turn into a deferred
// failure.
bool ClickAccept(QWidget* dialog) {
  auto* box = dialog->findChild<QDialogButtonBox*>();
  if (!box) return false;
  for (QAbstractButton* button : box->buttons()) {
    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
      MouseClick(button);
      return true;
    }
  }
  return false;
}

// The export kind that a step's word names ("pdf", "xlsx", "csv"); null for another word.
const TExportKind* ExportKindNamed(const TScriptTokens& tokens, std::size_t i) {
  // The address of the entry is captured by answers that run after the step has returned, so the
  // entries of ExportKinds() have to outlive them.
  for (const TExportKind& kind : ExportKinds()) {
    if (IsWord(tokens, i, kind.suffix)) return &kind;
  }
  return nullptr;
}

// Types the pages into the print dialog's page box; nothing for an empty text (every page).
bool ChoosePages(QWidget* dialog, const QString& pages) {
  if (pages.isEmpty()) return true;
  auto* choice = dialog->findChild<QRadioButton*>("pagesRadioButton");
  auto* box = dialog->findChild<QLineEdit*>("pagesLineEdit");
  // A dialog whose page choice is absent or disabled cannot print a part of the report, so the
  // answer fails instead of printing all of it.
  if (!choice || !box || !choice->isEnabled()) return false;
  choice->setChecked(true);
  box->setText(pages);
  return true;
}

// The print dialog's printer list ends with printing to a file, whose format is chosen below the
// file's name (PDF unless another is chosen).
void PrintToFile(TScriptRunner& runner, QWidget* dialog, const TExportKind& kind,
                 const QString& file, const QString& pages) {
  auto* printers = dialog->findChild<QComboBox*>("printers");
  auto* name = dialog->findChild<QLineEdit*>("filename");
  auto* formats = dialog->findChild<QComboBox*>("cbbFormato");
  // PDF can be printed without a format box, but another kind needs one; without it the dialog is
  // left unaccepted and the failure is deferred.
  const bool choosable = kind.format == TExportFormat::efPdf || formats;
  bool accepted = false;
  if (printers && name && choosable) {
    // The entry that prints to a file is found by its place, the last in the list, and not by its
    // text.
    printers->setCurrentIndex(printers->count() - 1);
    if (formats) formats->setCurrentIndex(formats->findData(static_cast<int>(kind.format)));
    name->setText(file);
    if (ChoosePages(dialog, pages)) {
      // The click happens inside ReplacingFile, so a question about replacing this file that opens
      // during it is answered Yes and not recorded as an unexpected message. ReplacingFile calls
      // the function before it returns, which is why the local variable can be captured by
      // reference.
      runner.ReplacingFile(dialog, file, [dialog, &accepted] { accepted = ClickAccept(dialog); });
    }
  }
  if (!accepted) {
    runner.DeferFailure(std::string("a print dialog that prints to a ") + kind.name + " file",
                        "a dialog without that choice");
  }
  CloseIfOpen(dialog);
}

// The printer of that name in the print dialog's list.
void PrintToPrinter(TScriptRunner& runner, QWidget* dialog, const QString& printer,
                    const QString& pages) {
  auto* printers = dialog->findChild<QComboBox*>("printers");
  // Both a dialog without a printer list and a name the list lacks give -1, and so end in the same
  // failure.
  const int index = printers ? printers->findText(printer) : -1;
  bool accepted = false;
  if (index >= 0) printers->setCurrentIndex(index);
  if (index >= 0 && ChoosePages(dialog, pages)) accepted = ClickAccept(dialog);
  if (!accepted) {
    runner.DeferFailure("a print dialog offering the printer " + printer.toStdString(),
                        "a dialog without it");
  }
  CloseIfOpen(dialog);
}

void ChooseFile(TScriptRunner& runner, QWidget* dialog, const QString& file) {
  // The answer is found by the dialog's object name, so its class is still checked here; the cast
  // gives null for a dialog that is not a QFileDialog.
  auto* files = qobject_cast<QFileDialog*>(dialog);
  bool accepted = false;
  if (files) {
    files->selectFile(file);
    runner.ReplacingFile(dialog, file, [dialog, &accepted] { accepted = ClickAccept(dialog); });
  }
  if (!accepted) runner.DeferFailure("a file dialog", "another dialog");
  CloseIfOpen(dialog);
}

// The preview's export of that kind: its button asks for the file in a dialog of its own.
void ExportFromPreview(TScriptRunner& runner, QWidget* preview, const TExportKind& kind,
                       const QString& file) {
  // The answer for the file dialog is left before the button is clicked, because that dialog can
  // open during the click and would otherwise find no answer waiting. The names are built from the
  // kind's id: an id "Abc" would give the dialog "qrAbcFileDialog" and the button "btnExportAbc".
  runner.AwaitDialog(std::string("qr") + kind.id + "FileDialog",
                     [&runner, file](QWidget* dialog) { ChooseFile(runner, dialog, file); });
  const std::string button = std::string("btnExport") + kind.id;
  // The second click is made only if the first button was found, so a preview without an export
  // button is closed by CloseIfOpen instead.
  if (!Click(preview, button.c_str()) || !Click(preview, "btnClose")) {
    runner.DeferFailure("a preview with export and close buttons", "a window without them");
  }
  CloseIfOpen(preview);
}

// A picture of the preview, then the preview closed.
void Screenshot(TScriptRunner& runner, QWidget* preview, const QString& file) {
  // Settling first lets the preview finish what is pending before it is pictured.
  runner.Settle();
  // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): AwaitDialog gives the dialog that opened
  if (!preview->grab().save(file, "PNG")) {
    runner.DeferFailure("a screenshot saved to " + file.toStdString(),
                        "a file that cannot be written");
  }
  // A picture that could not be saved does not stop the closing; the preview has to go either way
  // for the script to continue.
  if (!Click(preview, "btnClose")) runner.DeferFailure("a preview with a close button", "none");
  CloseIfOpen(preview);
}

void AnswerInput(TScriptRunner& runner, QWidget* dialog, const QString& text) {
  auto* edit = dialog->findChild<QLineEdit*>();
  if (edit) edit->setText(text);
  // An edit with no accept button counts as a failure too, since the text was set but never
  // confirmed.
  if (!edit || !ClickAccept(dialog)) runner.DeferFailure("a text prompt", "a dialog without one");
  CloseIfOpen(dialog);
}

void ExpectParam(TScriptRunner& runner, const TScriptTokens& t) {
  const bool null = IsWord(t, 3, "null");
  // The name must be a bare word and the value either quoted or the word null, so `expect param
  // "NAME" "1"` is refused.
  if (t.size() != 4 || t[2].quoted || !(null || IsQuoted(t, 3))) {
    StepFailed("expect param NAME \"VALUE\" or expect param NAME null", Written(t));
  }
  // The last run is read from the designer dialog component named rpddPadrao, which FindComponent
  // looks for in the active form; it fails the step itself when there is none.
  auto* dialog = dynamic_cast<TReportDesignerDialog*>(runner.FindComponent("rpddPadrao"));
  if (!dialog) StepFailed("a report designer dialog rpddPadrao", "another component");
  const AnsiString name = AnsiString::FromUtf8(t[2].text);
  for (const TTakenParam& param : dialog->TakenParams()) {
    if (!SameText(param.name, name)) continue;
    // Null is written without quotes and a text with them, so a parameter holding the text "null"
    // is not taken for one that is null. The comparison and the failure message use the same two
    // strings.
    const std::string found =
        param.value.IsNull() ? "null" : "\"" + param.value.AsText().ToUtf8() + "\"";
    const std::string expected = null ? "null" : "\"" + t[3].text + "\"";
    if (found != expected) StepFailed(t[2].text + " " + expected, t[2].text + " " + found);
    return;
  }
  StepFailed("a parameter " + t[2].text + " taken by the last run",
             dialog->TakenParams().empty() ? "no run" : "no such parameter");
}
}  // namespace

void AddReportSteps(TScriptRunner& runner) {
  runner.AddStep(
      "answer print",
      {{"`answer print pdf \"FILE\"`",
        "the next print dialog prints to the PDF file FILE; a file of that name is replaced: the "
        "question before replacing it is answered **Sim**, and the new file takes its place once "
        "written whole. So for every `answer print` and `answer preview` step that names a FILE"},
       {"`answer print xlsx \"FILE\"` / `answer print csv \"FILE\"`",
        "the same, with XLSX or CSV chosen as the format"},
       {"`answer print printer \"PRINTER\"`",
        "the next print dialog prints to the printer of that name, as its list names it"},
       {"`answer print ... pages \"PAGES\"`",
        "any of these, with PAGES typed in the dialog's **Páginas** box: `answer print pdf "
        "\"FILE\" pages \"1,3-5\"` prints pages 1, 3, 4 and 5"}},
      [&runner](const TScriptTokens& t) {
        const TExportKind* kind = ExportKindNamed(t, 2);
        const bool printer = IsWord(t, 2, "printer");
        // With pages the step has six words: in `answer print pdf "a.pdf" pages "1,3-5"` the word
        // pages is number 4, counting from 0, and its value number 5. Without them it has four.
        const bool paged = t.size() == 6 && IsWord(t, 4, "pages") && IsQuoted(t, 5);
        if (!(t.size() == 4 || paged) || !(kind || printer) || !IsQuoted(t, 3)) {
          StepFailed("answer print pdf|xlsx|csv|printer \"FILE|PRINTER\" [pages \"PAGES\"]",
                     Written(t));
        }
        const QString pages = paged ? QString::fromStdString(t[5].text) : QString();
        if (printer) {
          const QString name = QString::fromStdString(t[3].text);
          // The name and pages are captured by value, because the dialog opens after this handler
          // and its local variables are gone.
          runner.AwaitDialog("qrPrintDialog", [&runner, name, pages](QWidget* dialog) {
            PrintToPrinter(runner, dialog, name, pages);
          });
          return;
        }
        const QString file = FileOf(t[3]);
        runner.AwaitDialog("qrPrintDialog", [&runner, kind, file, pages](QWidget* dialog) {
          PrintToFile(runner, dialog, *kind, file, pages);
        });
      });
  runner.AddStep(
      "answer preview",
      {{"`answer preview pdf \"FILE\"`",
        "the next preview, once its report is whole, exports its pages to FILE and closes"},
       {"`answer preview xlsx \"FILE\"` / `answer preview csv \"FILE\"`",
        "the next preview, once its report is whole, exports the report to the spreadsheet or CSV "
        "file FILE and closes"},
       {"`answer preview screenshot \"FILE\"`",
        "the next preview is saved as a picture (PNG) once its report is whole, and closes"}},
      [&runner](const TScriptTokens& t) {
        const TExportKind* kind = ExportKindNamed(t, 2);
        const bool picture = IsWord(t, 2, "screenshot");
        // The size is checked exactly, so a word too many fails the step instead of being ignored.
        if (t.size() != 4 || !(kind || picture) || !IsQuoted(t, 3)) {
          StepFailed("answer preview pdf|xlsx|csv|screenshot \"FILE\"", Written(t));
        }
        const QString file = FileOf(t[3]);
        runner.AwaitDialog("qrPreview", [&runner, kind, file](QWidget* preview) {
          // The function keeps its own copies of kind and file, since WhenWhole may call it after
          // the surrounding answer has returned. A null kind means the picture.
          const auto answer = [&runner, kind, file, preview] {
            if (kind) {
              ExportFromPreview(runner, preview, *kind, file);
            } else {
              Screenshot(runner, preview, file);
            }
          };
          // A preview that opens while its run goes on is answered once the report is whole.
          if (auto* window = dynamic_cast<TPreviewWindow*>(preview)) {
            // Exporting or closing before the report is whole would give only the pages made so
            // far, so the answer is handed to the window to call.
            window->WhenWhole(answer);
          } else {
            answer();
          }
        });
      });
  runner.AddStep("answer input",
                 {{"`answer input \"TEXT\"` / `answer input cancel`",
                   "the next text prompt (the title that **Salvar como** asks for) is answered, or "
                   "cancelled"}},
                 [&runner](const TScriptTokens& t) {
                   const bool cancel = IsWord(t, 2, "cancel");
                   if (t.size() != 3 || !(cancel || IsQuoted(t, 2))) {
                     StepFailed("answer input \"TEXT\" or answer input cancel", Written(t));
                   }
                   const QString text = QString::fromStdString(t[2].text);
                   runner.AwaitDialog("vclInputQuery", [&runner, cancel, text](QWidget* dialog) {
                     if (cancel) {
                       // Cancelling rejects the dialog without looking for its edit, so it does
                       // not depend on what the prompt holds.
                       static_cast<QDialog*>(dialog)->reject();
                     } else {
                       AnswerInput(runner, dialog, text);
                     }
                   });
                 });
  runner.AddStep("expect param",
                 {{"`expect param NAME \"VALUE\"` / `expect param NAME null`",
                   "the value that the parameter NAME of the last report run's query took (dates "
                   "as dd/mm/yyyy)"}},
                 [&runner](const TScriptTokens& t) { ExpectParam(runner, t); });
}

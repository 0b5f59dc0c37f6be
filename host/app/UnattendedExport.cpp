/*
 * Exports one report with nobody at the screen and returns 0 on success, 1 on failure. RunExport
 * opens the report screen, loads the named filters and exports through that screen, while an
 * application-wide event filter closes the windows that would otherwise block it. The texts of
 * those windows are kept, so that an aborted export can be explained on the error stream.
 * Progress, when asked for, is drawn on the same stream and erased before each message.
 */
#include "app/UnattendedExport.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/Options.h"
#include "frm/DadosGerRel.h"
#include "qr/ReportExport.h"
#include "qr/ReportProgress.h"
#include "qsl/ListAnswers.h"
#include "rtl/BrazilianFormat.h"
#include "rtl/Exceptions.h"
#include "vcl/PersonInput.h"

namespace {
// Answers the windows that would wait for a person: each message box is closed with its default
// button and its text kept; any other modal window is cancelled. The lists that the loading of
// the filters answers itself are left to it.
class TNobodyAnswers : public QObject {
 public:
  TNobodyAnswers() { qApp->installEventFilter(this); }
  ~TNobodyAnswers() override { qApp->removeEventFilter(this); }
  TNobodyAnswers(const TNobodyAnswers&) = delete;
  TNobodyAnswers& operator=(const TNobodyAnswers&) = delete;

  // The first message shown since the last call; empty when none was.
  std::string TakeFirst() {
    // The list is emptied as well, so the next call reports only what appeared in between.
    std::string first = messages_.empty() ? std::string() : messages_.front();
    messages_.clear();
    return first;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      messages_.push_back(box->text().toStdString());
      CloseMessageBoxLater(box);
    } else if (auto* dialog = qobject_cast<QDialog*>(watched)) {
      // A dialog that the program answers itself is neither cancelled nor recorded as a message.
      if (dialog->property(kAnsweredByProgram).toBool()) return false;
      if (dialog->windowModality() == Qt::NonModal) return false;
      messages_.push_back(dialog->windowTitle().toStdString() + ": nenhuma resposta sem tela.");
      // The filter runs before the dialog has handled its own Show event, so the rejection waits
      // for the event loop. With the dialog as context, the timer does nothing if the dialog is
      // destroyed first.
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    }
    return false;
  }

 private:
  std::vector<std::string> messages_;
};

// The page reached, on one line that each step writes over.
class TProgressLine {
 public:
  explicit TProgressLine(std::ostream& err) : err_(err) {
    TReportProgress::Observe(
        [this](const AnsiString& title, int done, int total) { Show(title, done, total); });
  }
  ~TProgressLine() {
    // The observer holds this object's address, so it must be removed before the object goes.
    TReportProgress::Observe(nullptr);
    Clear();
  }
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  void Clear() {
    if (!shown_) return;
    err_ << "\r\033[K" << std::flush;
    shown_ = false;
  }

 private:
  static constexpr int kIntervalMs = 100;
  std::ostream& err_;
  QElapsedTimer sinceShown_;
  std::string title_;
  bool shown_ = false;

  void Show(const AnsiString& title, int done, int total) {
    const std::string step = title.ToUtf8();
    // Within one title, pages that come less than 100 ms after the last drawing are skipped: page
    // 3 of 10 arriving 40 ms after page 2 isn't drawn, but page 10 of 10 is.
    if (step == title_ && sinceShown_.isValid() && sinceShown_.elapsed() < kIntervalMs &&
        done != total) {
      return;
    }
    title_ = step;
    sinceShown_.start();
    err_ << "\r\033[Kbackoffice: " << step << ": página " << done;
    if (total > 0) err_ << " de " << total;
    err_ << std::flush;
    shown_ = true;
  }
};

std::string Seconds(qint64 milliseconds) {
  return FormatNumber(static_cast<double>(milliseconds) / 1000.0, 1).ToUtf8();
}
}  // namespace

int RunExport(TMainWindow& window, const THostOptions& options, std::ostream& err, bool progress) {
  QElapsedTimer clock;
  clock.start();
  // The result is dereferenced at once, so the caller must pass a file whose kind is known.
  const TExportKind& kind = *ExportKindOfFile(options.exportFile);
  TNobodyAnswers answers;
  std::optional<TProgressLine> line;
  if (progress) line.emplace(err);
  const auto say = [&](const std::string& message) {
    // Without this the message would be appended to the progress text, which ends with no line
    // break.
    if (line) line->Clear();
    err << "backoffice: " << message << "\n";
  };
  try {
    window.OpenReportScreen();
    SettleEvents();
    auto* screen = dynamic_cast<TfrmDadosGerRel*>(window.MdiArea().ActiveForm());
    if (!screen) throw Exception(AnsiString::FromUtf8("A tela de relatórios não abriu."));
    const std::string differences = screen->LoadFiltersNamed(options.filters);
    if (!differences.empty()) {
      say(differences);
      return 1;
    }
    // Drops what was shown while the screen opened and the filters loaded, so that an abort below
    // is explained by a message of the export itself.
    answers.TakeFirst();
    const int pages = screen->ExportReport(options.exportFile, kind.format);
    say(options.exportFile + ": " + std::to_string(pages) + (pages == 1 ? " página" : " páginas") +
        " em " + Seconds(clock.elapsed()) + " s");
    return 0;
  } catch (const EAbort&) {
    // The screen said why in a message.
    const std::string said = answers.TakeFirst();
    say(said.empty() ? "O relatório foi cancelado." : said);
  } catch (const Exception& e) {
    say(e.Message().ToUtf8());
  } catch (const std::exception& e) {
    say(e.what());
  }
  return 1;
}

#include "vcl/Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>

#include "rtl/QtText.h"
#include "vcl/Forms.h"
#include "vcl/ModalScope.h"

void ShowMessageBox(const AnsiString& text, TMsgDlgType type) {
  TModalScope scope;
  QMessageBox box(scope.Parent());
  box.setObjectName("vclMessageBox");
  box.setWindowTitle(ToQString(Application ? Application->Title() : AnsiString("Backoffice")));
  box.setText(ToQString(text));
  switch (type) {
    case TMsgDlgType::mtWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case TMsgDlgType::mtError:
      box.setIcon(QMessageBox::Critical);
      break;
    case TMsgDlgType::mtInformation:
      box.setIcon(QMessageBox::Information);
      break;
    case TMsgDlgType::mtConfirmation:
      box.setIcon(QMessageBox::Question);
      break;
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

namespace {
// The text prompt refuses a text that the code page cannot hold, says why and stays open with the
// text as it was typed, so that nothing changes on the way in.
class TTextPrompt : public QInputDialog {
 public:
  using QInputDialog::QInputDialog;
  void done(int result) override {
    const AnsiString outside = result == Accepted ? OutsideWin1252(textValue()) : AnsiString();
    if (!outside.IsEmpty()) {
      ShowMessageBox(AnsiString::FromUtf8("O texto informado tem caracteres que o código de página "
                                          "Windows-1252 não representa: ") +
                         outside + AnsiString::FromUtf8(". Troque-os ou retire-os."),
                     TMsgDlgType::mtError);
      return;
    }
    QInputDialog::done(result);
  }
};

constexpr int kPromptCharacters = 60;
// The room a line edit keeps on each side of its text, inside its frame.
constexpr int kEditTextMargin = 2;

// Wide enough for its title in the title bar, beside the bar's icon and buttons, and for a text
// of kPromptCharacters characters in full.
void FitTextPrompt(QInputDialog& dialog) {
  const QFontMetrics metrics(dialog.font());
  if (auto* edit = dialog.findChild<QLineEdit*>()) {
    const int frame = dialog.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    edit->setMinimumWidth(metrics.horizontalAdvance(QString(kPromptCharacters, QLatin1Char('n'))) +
                          2 * (frame + kEditTextMargin));
  }
  const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  dialog.setMinimumWidth(metrics.horizontalAdvance(dialog.windowTitle()) + 4 * titleBar);
}
}  // namespace

bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) {
  TModalScope scope;
  TTextPrompt dialog(scope.Parent());
  dialog.setObjectName("vclInputQuery");
  dialog.setWindowTitle(ToQString(caption));
  dialog.setLabelText(ToQString(prompt));
  dialog.setTextValue(ToQString(value));
  FitTextPrompt(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  value = FromQString(dialog.textValue());
  return true;
}

#include "vcl/Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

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
}  // namespace

bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value) {
  TModalScope scope;
  TTextPrompt dialog(scope.Parent());
  dialog.setObjectName("vclInputQuery");
  dialog.setWindowTitle(ToQString(caption));
  dialog.setLabelText(ToQString(prompt));
  dialog.setTextValue(ToQString(value));
  if (dialog.exec() != QDialog::Accepted) return false;
  value = FromQString(dialog.textValue());
  return true;
}

#pragma once
// Message boxes and the text prompt, each a real modal window.
#include "rtl/AnsiString.h"

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Shows the text in a modal message box with an OK button.
void ShowMessageBox(const AnsiString& text, TMsgDlgType type);
inline void ShowMessage(const AnsiString& text) {
  ShowMessageBox(text, TMsgDlgType::mtInformation);
}
// Asks for a text; false when the user cancels, leaving value unchanged. A text with characters
// that the code page has no byte for is refused with a message, and the prompt stays open.
bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value);

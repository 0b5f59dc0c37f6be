/*
 * Small helpers for screens: a message that ends the handler, checks and padding of typed codes,
 * document masks, and the session's branch.
 */
#include "qsl/Routines.h"

#include "ger/Session.h"
#include "rtl/Exceptions.h"
#include "vcl/Dialogs.h"

void MensErro(const AnsiString& text, bool error) {
  ShowMessageBox(text, error ? TMsgDlgType::mtError : TMsgDlgType::mtWarning);
  Abort();
}

bool EmptyString(const AnsiString& text) {
  for (char c : text.bytes()) {
    // An untouched date mask such as "  /  /    " counts as empty; a single "0" does not.
    if (c != ' ' && c != '/' && c != '.' && c != '-' && c != ':' && c != '_' && c != '\t') {
      return false;
    }
  }
  return true;
}

AnsiString Ajusta(const AnsiString& code, int size) {
  // Returning here also keeps the subtraction below from going negative. Ajusta("7", 3) adds two
  // zeros: "007".
  if (code.Length() >= size) return code;
  return AnsiString(std::string(static_cast<std::size_t>(size - code.Length()), '0')) + code;
}

AnsiString PictPess(const AnsiString& kind) {
  if (SameText(kind.Trim(), "J")) return "99.999.999/9999-99;0;_";
  if (SameText(kind.Trim(), "F")) return "999.999.999-99;0;_";
  return {};
}

AnsiString FiliProc() {
  return Session().branch;
}

AnsiString NomeFiliProc() {
  return SessionBranchName();
}

bool ModuFili() {
  return Session().fixedBranch;
}

#pragma once
// The component library's routines that screens call.
#include "rtl/AnsiString.h"

// Shows the text as an error message and raises the silent abort, so the calling handler stops.
[[noreturn]] void MensErro(const AnsiString& text, bool error);
// True when nothing was typed: the text holds only blanks and a mask's separators.
bool EmptyString(const AnsiString& text);
// The code fitted to size characters, zeros filling on the left; a longer code stays as it is.
AnsiString Ajusta(const AnsiString& code, int size);
// The edit mask for documents of a person kind: 'J' legal persons, 'F' natural persons; the empty
// mask (the number shown as it is) for any other kind.
AnsiString PictPess(const AnsiString& kind);

// The host's current branch code and name, and whether the branch is fixed for the user.
AnsiString FiliProc();
AnsiString NomeFiliProc();
bool ModuFili();

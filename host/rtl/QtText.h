#pragma once
// The edge between 8-bit texts and Qt's Unicode strings; only the host layer includes it.
#include <QString>

#include "rtl/AnsiString.h"

QString ToQString(const AnsiString& text);
// The text in the code page, '?' for each character that the code page has no byte for.
AnsiString FromQString(const QString& text);
// The same into out; false when the text held such a character.
bool FromQStringExactly(const QString& text, AnsiString& out);
// The characters of the text that the code page has no byte for, each once and in the order they
// come, written "U+1F642" and joined by ", "; empty when it has a byte for every one.
AnsiString OutsideWin1252(const QString& text);
// The text in the code page for a message, each character that the code page has no byte for
// written "<U+1F642>".
AnsiString MarkedText(const QString& text);

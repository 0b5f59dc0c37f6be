#pragma once
// The edge between 8-bit texts and Qt's Unicode strings; only the host layer includes it.
#include <QString>

#include "rtl/AnsiString.h"

QString ToQString(const AnsiString& text);
AnsiString FromQString(const QString& text);

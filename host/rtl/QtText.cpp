#include "rtl/QtText.h"

#include <QList>

#include "rtl/Win1252.h"

QString ToQString(const AnsiString& text) {
  QString out;
  out.reserve(text.Length());
  for (char c : text.bytes()) {
    out += QChar(static_cast<char16_t>(Win1252::ToUnicode(static_cast<unsigned char>(c))));
  }
  return out;
}

AnsiString FromQString(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (char32_t cp : text.toUcs4()) out += Win1252::FromUnicode(cp);
  return AnsiString(std::move(out));
}

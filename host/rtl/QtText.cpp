#include "rtl/QtText.h"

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
  const QChar* chars = text.constData();
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = chars[i].unicode();
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (QChar::isHighSurrogate(unit) && i + 1 < size && chars[i + 1].isLowSurrogate()) {
      out += Win1252::FromUnicode(QChar::surrogateToUcs4(unit, chars[++i].unicode()));
    } else {
      out += Win1252::FromUnicode(unit);
    }
  }
  return AnsiString(std::move(out));
}

/*
 * Converts between Windows-1252 texts and QString. Each conversion out of Unicode walks the text
 * with ForEachCodePoint, so a surrogate pair counts as one character, and asks Win1252 about it.
 * The functions differ in what they do with a character that has no byte: replace it, report it,
 * list it or mark it.
 */
#include "rtl/QtText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "rtl/Win1252.h"

namespace {
// Calls each with every code point of the text; a lone surrogate is its own code point.
template <typename Each>
void ForEachCodePoint(const QString& text, Each each) {
  const QChar* chars = text.constData();
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = chars[i].unicode();
    // The bounds test comes before the look at the next unit, so a high surrogate at the end
    // stands alone. The ++i below consumes the low half: D83D DE42 becomes the single U+1F642.
    if (QChar::isHighSurrogate(unit) && i + 1 < size && chars[i + 1].isLowSurrogate()) {
      each(QChar::surrogateToUcs4(unit, chars[++i].unicode()));
    } else {
      each(char32_t{unit});
    }
  }
}

std::string CodePointName(char32_t cp) {
  char name[16];
  // At least four digits, more when needed: U+0416, U+1F642.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}
}  // namespace

QString ToQString(const AnsiString& text) {
  QString out;
  out.reserve(text.Length());
  for (char c : text.bytes()) {
    // One UTF-16 unit is enough, since the code page maps no byte above U+FFFF.
    out += QChar(static_cast<char16_t>(Win1252::ToUnicode(static_cast<unsigned char>(c))));
  }
  return out;
}

AnsiString FromQString(const QString& text) {
  AnsiString out;
  FromQStringExactly(text, out);
  return out;
}

bool FromQStringExactly(const QString& text, AnsiString& out) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  bool exact = true;
  ForEachCodePoint(text, [&](char32_t cp) {
    const char byte = Win1252::FromUnicode(cp);
    // '?' stands for every character that the code page lacks, and for itself.
    exact = exact && (byte != '?' || cp == U'?');
    bytes += byte;
  });
  out = AnsiString(std::move(bytes));
  return exact;
}

AnsiString OutsideWin1252(const QString& text) {
  std::vector<char32_t> seen;
  std::string names;
  ForEachCodePoint(text, [&](char32_t cp) {
    if (Win1252::Has(cp) || std::find(seen.begin(), seen.end(), cp) != seen.end()) return;
    seen.push_back(cp);
    names += (names.empty() ? "" : ", ") + CodePointName(cp);
  });
  return AnsiString(std::move(names));
}

AnsiString MarkedText(const QString& text) {
  std::string bytes;
  ForEachCodePoint(text, [&](char32_t cp) {
    bytes +=
        Win1252::Has(cp) ? std::string(1, Win1252::FromUnicode(cp)) : "<" + CodePointName(cp) + ">";
  });
  return AnsiString(std::move(bytes));
}

/*
 * Converts between the editors' Unicode text and the definition's byte strings, one line at a
 * time, refusing a line that would not convert exactly.
 */
#include "qr/designer/EditedText.h"

#include <QStringList>

#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

AnsiString EditedLine(const QString& line, const std::string& where) {
  AnsiString out;
  if (!FromQStringExactly(line, out)) {
    throw EReadError(AnsiString::FromUtf8(where + ": caracteres que o código de página "
                                                  "Windows-1252 não representa: ") +
                     OutsideWin1252(line));
  }
  return out;
}

std::vector<AnsiString> EditedLines(const QString& text, const char* editor) {
  std::vector<AnsiString> lines;
  // Splitting an empty text would give one empty line; an emptied editor has to give none.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) {
    // The lines converted so far give the number, counted from 1.
    const std::string where = std::string(editor) + ", line " + std::to_string(lines.size() + 1);
    lines.push_back(EditedLine(line, where));
  }
  return lines;
}

QString JoinedLines(const std::vector<AnsiString>& lines) {
  QStringList out;
  for (const AnsiString& line : lines) out << ToQString(line);
  return out.join('\n');
}

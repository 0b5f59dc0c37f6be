#pragma once
// The texts a person types into the designer's editors, in the definition's code page. A character
// that the code page has no byte for would change on the way into the definition, so the text is
// refused, named by the editor and the line.
#include <QString>
#include <string>
#include <vector>

#include "rtl/AnsiString.h"

// Throws EReadError naming where.
AnsiString EditedLine(const QString& line, const std::string& where);
// The lines of an editor's text; a refusal names the editor and the line.
std::vector<AnsiString> EditedLines(const QString& text, const char* editor);
QString JoinedLines(const std::vector<AnsiString>& lines);

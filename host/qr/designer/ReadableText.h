#pragma once
// The texts of a definition's lines as the designer's editors show them and as the file keeps
// them. The file writes a byte outside printable ASCII as #nnn ('Per'#237'odo'); the editor shows
// the letter ('Período'), and only control bytes, which no editor shows, as #nnn.
#include <string>

// The line with each quoted text as the editor shows it, in the definition's code page.
std::string ReadableLiterals(const std::string& line);
// The line with each quoted text as the file writes it. A line whose quotes do not close is kept
// as it is, for the reader to name.
std::string StoredLiterals(const std::string& line);

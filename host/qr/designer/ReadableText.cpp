#include "qr/designer/ReadableText.h"

#include <functional>

#include "rtl/AnsiString.h"
#include "rtl/Ascii.h"
#include "vcl/DfmTree.h"

namespace {
// A byte that the editor cannot show as a letter: a control byte, and those Windows-1252 leaves
// without one.
bool Unshown(unsigned char b) {
  return b < 32 || b == 127 || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

std::string ReadableQuote(const std::string& text) {
  return QuoteDfmText(AnsiString(text), Unshown);
}

// Reads the text expression (quoted parts and #nnn) that starts at at, moving at past it; false
// when a quote does not close or a #nnn is no byte.
bool ReadText(const std::string& line, std::size_t& at, std::string& text) {
  while (at < line.size()) {
    if (line[at] == '\'') {
      for (++at;; ++at) {
        if (at >= line.size()) return false;
        if (line[at] != '\'') {
          text += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '\'') {
          text += '\'';
          ++at;
        } else {
          break;
        }
      }
      ++at;
    } else if (line[at] == '#' && at + 1 < line.size() && Ascii::IsDigit(line[at + 1])) {
      int code = 0;
      for (++at; at < line.size() && Ascii::IsDigit(line[at]) && code < 256; ++at) {
        code = code * 10 + (line[at] - '0');
      }
      if (code > 255) return false;
      text += static_cast<char>(code);
    } else {
      break;
    }
  }
  return true;
}

std::string Requoted(const std::string& line,
                     const std::function<std::string(const std::string&)>& quote) {
  std::string out;
  for (std::size_t at = 0; at < line.size();) {
    const char c = line[at];
    if (c != '\'' && !(c == '#' && at + 1 < line.size() && Ascii::IsDigit(line[at + 1]))) {
      out += c;
      ++at;
      continue;
    }
    std::string text;
    if (!ReadText(line, at, text)) return line;
    out += quote(text);
  }
  return out;
}
}  // namespace

std::string ReadableLiterals(const std::string& line) {
  return Requoted(line, ReadableQuote);
}

std::string StoredLiterals(const std::string& line) {
  return Requoted(line, [](const std::string& text) { return QuoteDfmText(AnsiString(text)); });
}

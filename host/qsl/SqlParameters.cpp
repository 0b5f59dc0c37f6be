/*
 * Walks a SQL text once, left to right, and records each colon that a name follows. Quoted
 * stretches and comments are jumped over whole, so the main loop never looks at a colon inside
 * them. ParameterNames runs the same walk and keeps the first spelling of each name.
 */
#include "qsl/SqlParameters.h"

#include <algorithm>

#include "rtl/Ascii.h"

namespace {
bool IsNameStart(char c) {
  return Ascii::IsLetter(c) || c == '_';
}
bool IsNameChar(char c) {
  return Ascii::IsLetterOrDigit(c) || c == '_';
}

// The offset just after the quoted text that opens at start, its quote doubled inside.
std::size_t SkipQuoted(const std::string& s, std::size_t start) {
  const char quote = s[start];
  std::size_t i = start + 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      // In 'it''s' the doubled quote is passed as a pair, so the scan stays inside the literal. A
      // quote that never closes runs to the end of the text.
      if (i + 1 < s.size() && s[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return i;
}

std::size_t SkipComment(const std::string& s, std::size_t start) {
  if (s[start] == '-') {
    const std::size_t end = s.find('\n', start);
    return end == std::string::npos ? s.size() : end;
  }
  const std::size_t end = s.find("*/", start + 2);
  return end == std::string::npos ? s.size() : end + 2;
}
}  // namespace

std::vector<TParameterPlace> FindParameterPlaces(const AnsiString& sql) {
  const std::string& s = sql.bytes();
  std::vector<TParameterPlace> places;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    if (c == '\'' || c == '"') {
      i = SkipQuoted(s, i);
    } else if ((c == '-' && next == '-') || (c == '/' && next == '*')) {
      i = SkipComment(s, i);
    } else if (c == ':' && next == ':') {
      // Both colons go at once; otherwise the second one in "x::date" would start a parameter
      // named date.
      i += 2;
    } else if (c == ':' && IsNameStart(next)) {
      std::size_t end = i + 1;
      while (end < s.size() && IsNameChar(s[end])) ++end;
      places.push_back({i, end - i, AnsiString(s.substr(i + 1, end - i - 1))});
      i = end;
    } else {
      ++i;
    }
  }
  return places;
}

std::vector<AnsiString> ParameterNames(const AnsiString& sql) {
  std::vector<AnsiString> names;
  for (const TParameterPlace& place : FindParameterPlaces(sql)) {
    const bool known = std::any_of(names.begin(), names.end(), [&place](const AnsiString& name) {
      return SameText(name, place.name);
    });
    if (!known) names.push_back(place.name);
  }
  return names;
}

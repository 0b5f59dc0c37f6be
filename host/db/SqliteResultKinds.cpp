#include "db/SqliteResultKinds.h"

#include <cctype>

namespace {
bool WordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Whether the text holds the word at at, case aside, with no word character on either side.
bool WordAt(const std::string& text, std::size_t at, const char* word) {
  std::size_t i = 0;
  for (; word[i]; ++i) {
    if (at + i >= text.size() ||
        std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) {
      return false;
    }
  }
  return (at == 0 || !WordChar(text[at - 1])) && (at + i == text.size() || !WordChar(text[at + i]));
}

// The end of the quoted text, identifier or comment that starts at at, or at itself for none.
std::size_t SkipQuoted(const std::string& text, std::size_t at) {
  const char c = text[at];
  if (c == '\'' || c == '"' || c == '`' || c == '[') {
    const char close = c == '[' ? ']' : c;
    std::size_t end = text.find(close, at + 1);
    // A doubled quote stands for itself inside the text.
    while (end != std::string::npos && close != ']' && end + 1 < text.size() &&
           text[end + 1] == close) {
      end = text.find(close, end + 2);
    }
    return end == std::string::npos ? text.size() : end + 1;
  }
  if (text.compare(at, 2, "--") == 0) {
    const std::size_t end = text.find('\n', at);
    return end == std::string::npos ? text.size() : end + 1;
  }
  if (text.compare(at, 2, "/*") == 0) {
    const std::size_t end = text.find("*/", at + 2);
    return end == std::string::npos ? text.size() : end + 2;
  }
  return at;
}

std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}
}  // namespace

std::vector<std::string> ResultExpressions(const std::string& sql) {
  std::vector<std::string> expressions;
  int depth = 0;
  std::size_t start = std::string::npos;  // where the current expression starts
  for (std::size_t i = 0; i < sql.size();) {
    const std::size_t skipped = SkipQuoted(sql, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    const char c = sql[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth == 0 && start == std::string::npos && WordAt(sql, i, "SELECT")) {
      i += 6;
      for (const char* word : {"DISTINCT", "ALL"}) {
        const std::size_t next = sql.find_first_not_of(" \t\r\n", i);
        if (next != std::string::npos && WordAt(sql, next, word)) i = next + std::string(word).size();
      }
      start = i;
      continue;
    }
    if (depth == 0 && start != std::string::npos) {
      const bool end = WordAt(sql, i, "FROM") || WordAt(sql, i, "UNION") ||
                       WordAt(sql, i, "EXCEPT") || WordAt(sql, i, "INTERSECT") ||
                       WordAt(sql, i, "WHERE") || WordAt(sql, i, "GROUP") ||
                       WordAt(sql, i, "ORDER") || WordAt(sql, i, "LIMIT") || c == ';';
      if (end || c == ',') {
        expressions.push_back(Trimmed(sql.substr(start, i - start)));
        start = i + 1;
        if (end) return expressions;
      }
    }
    ++i;
  }
  if (start != std::string::npos) expressions.push_back(Trimmed(sql.substr(start)));
  return expressions;
}

bool NumericExpression(const std::string& expression) {
  std::size_t at = expression.find_first_not_of("( \t\r\n");
  if (at == std::string::npos) return false;
  const char first = expression[at];
  if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' ||
      first == '.') {
    return true;
  }
  for (const char* aggregate : {"COUNT", "SUM", "AVG", "TOTAL"}) {
    if (!WordAt(expression, at, aggregate)) continue;
    const std::size_t open = expression.find_first_not_of(" \t\r\n", at + std::string(aggregate).size());
    return open != std::string::npos && expression[open] == '(';
  }
  return false;
}

/*
 * Judges from the SQL text alone which result columns are numbers, with a light scan in place of a
 * parser. ResultExpressions cuts the outer SELECT's list into pieces, and NumericExpression judges
 * one such piece, asking NumericDeclaredType about the target of a CAST. Their main loops step
 * over quoted text and comments through SkipQuoted and count parentheses, so that commas, keywords
 * and operators matter at the outer level alone. No state is kept between calls.
 */
#include "db/SqliteResultKinds.h"
#include "rtl/Ascii.h"

namespace {
bool WordChar(char c) {
  // Bytes from 0x80 up are parts of UTF-8 letters, so an accented letter beside a keyword's
  // letters makes them one longer name.
  return Ascii::IsLetterOrDigit(c) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// Whether the text holds the word at at, case aside, with no word character on either side.
bool WordAt(const std::string& text, std::size_t at, const char* word) {
  // The word has to be given in capitals, since the text alone is raised to upper case.
  std::size_t i = 0;
  for (; word[i]; ++i) {
    if (at + i >= text.size() || Ascii::ToUpper(text[at + i]) != word[i]) {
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
      // For 'a''b' the first close is at 2 and another follows at 3, so the search resumes at 4
      // and finds the one at 5; the function then returns 6.
      end = text.find(close, end + 2);
    }
    // An unclosed quote runs to the end of the text, which ends the caller's loop.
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

// Whether the text is one pair of parentheses and what they hold.
bool Enclosed(const std::string& text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
  int depth = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t skipped = SkipQuoted(text, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    if (text[i] == '(') ++depth;
    // The first parenthesis must close at the very end: in "(a)+(b)" the depth is back to 0 at
    // index 2 of 7 characters, so the text is not enclosed.
    if (text[i] == ')' && --depth == 0) return i + 1 == text.size();
    ++i;
  }
  return false;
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
    // Depth 0 passes over the SELECTs inside a WITH clause's parentheses and stops at the main
    // one.
    if (depth == 0 && start == std::string::npos && WordAt(sql, i, "SELECT")) {
      i += 6;
      for (const char* word : {"DISTINCT", "ALL"}) {
        const std::size_t next = sql.find_first_not_of(" \t\r\n", i);
        if (next != std::string::npos && WordAt(sql, next, word))
          i = next + std::string(word).size();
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
        // In "SELECT a, COUNT(*) FROM t" start is 6 and the comma is at 8, which gives "a"; start
        // moves to 9, and FROM then closes "COUNT(*)".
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

bool NumericDeclaredType(const char* declared) {
  // SQLite gives a null declared type for an expression.
  if (!declared) return false;
  std::string upper(declared);
  for (char& c : upper) c = Ascii::ToUpper(c);
  for (const char* word : {"INT", "REAL", "FLOA", "DOUB", "NUMERIC", "DECIMAL"}) {
    if (upper.find(word) != std::string::npos) return true;
  }
  return false;
}

bool NumericExpression(const std::string& expression) {
  std::string text = expression;
  // Parentheses around the whole expression change nothing.
  while (Enclosed(text)) {
    text = Trimmed(text.substr(1, text.size() - 2));
  }
  if (text.empty()) return false;
  const char first = text[0];
  if (Ascii::IsDigit(first) || first == '.') return true;
  const auto opens = [&text](std::size_t after) {
    const std::size_t open = text.find_first_not_of(" \t\r\n", after);
    return open != std::string::npos && text[open] == '(';
  };
  for (const char* aggregate : {"COUNT", "SUM", "AVG", "TOTAL"}) {
    if (WordAt(text, 0, aggregate) && opens(std::string(aggregate).size())) return true;
  }
  if (WordAt(text, 0, "CAST") && opens(4)) {
    std::size_t as = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The last AS wins, so the outer type decides in CAST(CAST(a AS INTEGER) AS TEXT).
      if (WordAt(text, i, "AS")) as = i;
    }
    if (as != std::string::npos && NumericDeclaredType(text.substr(as + 2).c_str())) return true;
  }
  int depth = 0;
  char before = ' ';  // the last character outside quotes that is no blank
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t skipped = SkipQuoted(text, i);
    if (skipped != i) {
      i = skipped;
      // Stands for the skipped text: in t."a"*2 the dot would otherwise still be the last
      // character, and the '*' would pass for the one of "t.*".
      before = 'x';
      continue;
    }
    const char c = text[i++];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    const bool arithmetic =
        c == '+' || c == '-' || c == '/' || c == '%' || (c == '*' && before != '.');
    if (depth == 0 && arithmetic) return true;
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') before = c;
  }
  return false;
}

/*
 * Reading runs in two levels: ReadScript takes the text line by line and Tokenize cuts one line
 * into tokens. A line that can't be cut throws TStepFailed, which knows nothing of the script;
 * ReadScript catches it and throws TScriptError with the line's number and text, so the first bad
 * line ends the reading. Each step keeps its raw line beside its tokens.
 */
#include "app/ScriptText.h"

#include <sstream>

void StepFailed(std::string expected, std::string found) {
  throw TStepFailed{std::move(expected), std::move(found)};
}

namespace {
// The character that a backslash and c stand for in a quoted text; '\0' when they stand for
// themselves.
char Escaped(char c) {
  switch (c) {
    case '"':
    case '\\':
      return c;
    case 'n':
      return '\n';
    default:
      return '\0';
  }
}

TScriptTokens Tokenize(const std::string& line, int lineNumber) {
  TScriptTokens tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash before another character, or at the end of the line, stays as text: \t gives
        // two characters, while \" adds a quote without closing the text.
        const char escaped = i + 1 < line.size() && line[i] == '\\' ? Escaped(line[i + 1]) : '\0';
        if (escaped != '\0') {
          text += escaped;
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          text += line[i++];
        }
      }
      if (!closed) StepFailed("a closing quote", "the end of line " + std::to_string(lineNumber));
      tokens.push_back({text, true});
    } else {
      // A word also ends at a quote, so ab"c d" gives the word ab and then the quoted text c d. A
      // '#' inside a word doesn't start a comment.
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"' &&
             line[i] != '\r')
        ++i;
      tokens.push_back({line.substr(start, i - start), false});
    }
  }
  return tokens;
}
}  // namespace

std::string Written(const TScriptTokens& tokens) {
  std::string out;
  for (const TScriptToken& t : tokens) {
    if (!out.empty()) out += ' ';
    out += t.quoted ? "\"" + t.text + "\"" : t.text;
  }
  return out;
}

bool IsWord(const TScriptTokens& tokens, std::size_t i, const char* word) {
  return i < tokens.size() && !tokens[i].quoted && tokens[i].text == word;
}

TScript ReadScript(const std::string& text) {
  TScript script;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Counted before the line is read, so blank and comment lines keep the numbering true.
    ++script.lines;
    try {
      TScriptTokens tokens = Tokenize(line, script.lines);
      if (!tokens.empty()) script.steps.push_back({script.lines, line, std::move(tokens)});
    } catch (const TStepFailed& failure) {
      throw TScriptError{script.lines, line, failure};
    }
  }
  return script;
}

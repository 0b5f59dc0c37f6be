#pragma once
// The text of a scripted session read into its steps, with no window involved: one step a line,
// words and double-quoted texts ("\"", "\\" and "\n", a line break, inside), '#' starting a
// comment.
#include <string>
#include <vector>

// A step that did not hold: what it expected and what it found.
struct TStepFailed {
  std::string expected;
  std::string found;
};
[[noreturn]] void StepFailed(std::string expected, std::string found);

struct TScriptToken {
  std::string text;
  bool quoted;
};
using TScriptTokens = std::vector<TScriptToken>;

// The tokens written back as a step's text, quotes included.
std::string Written(const TScriptTokens& tokens);
// Whether token i is the unquoted word.
bool IsWord(const TScriptTokens& tokens, std::size_t i, const char* word);

struct TScriptStep {
  int line;          // from 1
  std::string text;  // the line as written
  TScriptTokens tokens;
};

struct TScript {
  std::vector<TScriptStep> steps;  // lines that hold only blanks or a comment are left out
  int lines = 0;
};

// A line that does not read, and why.
struct TScriptError {
  int line;
  std::string text;
  TStepFailed failure;
};

// Throws TScriptError for the first line that does not read.
TScript ReadScript(const std::string& text);

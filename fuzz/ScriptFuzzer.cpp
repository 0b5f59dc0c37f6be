// The scripted-session reader on any bytes: it reads the steps or refuses the first line that does
// not read. Each step, written back with its words and quoted texts, reads to the same step.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ScriptText.h"

namespace {
[[noreturn]] void Mismatch(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s\n--- text:\n%s\n", what, text.c_str());
  std::abort();
}

// Puts a backslash before quotes and backslashes, so a"b becomes "a\"b" and reads back as one
// token.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The quoted flag counts too: a bare word and the same text in quotes are different tokens.
bool SameTokens(const TScriptTokens& a, const TScriptTokens& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || a[i].quoted != b[i].quoted) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TScript script;
  try {
    script = ReadScript(text);
  } catch (const TScriptError& e) {
    // A refusal must name a line counted from 1 and give its message on a single line.
    if (e.line < 1 || e.text.find('\n') != std::string::npos) Mismatch("a bad error line", text);
    return 0;
  }
  int previous = 0;
  std::string written;
  for (const TScriptStep& step : script.steps) {
    if (step.line <= previous || step.line > script.lines || step.tokens.empty()) {
      Mismatch("a step out of place", text);
    }
    previous = step.line;
    std::string line;
    for (const TScriptToken& token : step.tokens) {
      // Only a quoted token may be empty, hold blanks or quotes, or begin with #. A bare one like
      // that would read differently once written back without quotes.
      if (!token.quoted &&
          (token.text.empty() || token.text.find_first_of(" \t\r\"\n") != std::string::npos ||
           token.text[0] == '#')) {
        Mismatch("a word that holds what ends a word", text);
      }
      line += (line.empty() ? "" : " ") + (token.quoted ? Quoted(token.text) : token.text);
    }
    // One step a line, without the gaps of the input, so line numbers may change and only the
    // tokens are compared below.
    written += line + "\n";
  }
  TScript again;
  try {
    again = ReadScript(written);
  } catch (const TScriptError&) {
    Mismatch("the steps written back do not read", written);
  }
  // Checked before the loop, which indexes both lists by one count.
  if (again.steps.size() != script.steps.size()) Mismatch("another number of steps", written);
  for (std::size_t i = 0; i < again.steps.size(); ++i) {
    if (!SameTokens(again.steps[i].tokens, script.steps[i].tokens)) {
      Mismatch("the steps written back read otherwise", written);
    }
  }
  return 0;
}

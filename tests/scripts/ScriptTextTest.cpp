// Scripts read into their steps before any is played: words, quoted texts with their escapes,
// comments, and a line that does not read named with its number.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "app/ScriptText.h"

namespace {
// Checks how script text becomes numbered steps, and that a script is read whole before it is
// played. The ScriptText tests call ReadScript directly and compare its steps or the TScriptError
// it throws; ScriptSession goes through Play with a host running, to see how the same error is
// reported. TokenTexts puts quotes round quoted tokens, so a quoted word differs from a bare one
// and an empty text still shows.
std::vector<std::string> TokenTexts(const TScriptTokens& tokens) {
  std::vector<std::string> out;
  for (const TScriptToken& t : tokens) out.push_back(t.quoted ? "\"" + t.text + "\"" : t.text);
  return out;
}

TEST(ScriptText, ReadsEachLineIntoItsWordsAndQuotedTexts) {
  const TScript script = ReadScript(
      "# a session\n"
      "open Pkg_Svc47100\n"
      "\n"
      "type \"say \\\"hi\\\" \\\\ # not a comment\"   # a comment\r\n"
      "\t  expect edtCdFilial.Text \"\"\n"
      "answer pick \"01\" \"03\"\n"
      "key\tTab\r\n"
      "   # the end\n");
  ASSERT_EQ(script.steps.size(), 5u);
  // Blank and comment lines give no step but are counted, so eight lines yield five steps that
  // keep their own numbers. The line break at the end does not start a ninth line.
  EXPECT_EQ(script.lines, 8);
  const std::vector<std::pair<int, std::vector<std::string>>> expected = {
      {2, {"open", "Pkg_Svc47100"}},
      {4, {"type", "\"say \"hi\" \\ # not a comment\""}},
      {5, {"expect", "edtCdFilial.Text", "\"\""}},
      {6, {"answer", "pick", "\"01\"", "\"03\""}},
      {7, {"key", "Tab"}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script.steps[i].line, expected[i].first);
    EXPECT_EQ(TokenTexts(script.steps[i].tokens), expected[i].second);
  }
  EXPECT_EQ(script.steps[0].text, "open Pkg_Svc47100");
}

TEST(ScriptText, AQuotedTextHoldsALineBreakWrittenAsBackslashN) {
  // Escapes are read from left to right: in three backslashes followed by n, the first two make
  // one backslash and the third makes a line break with the n.
  const TScript script = ReadScript(
      "expect message \"O arquivo já existe.\\nDeseja sobrescrevê-lo?\"\n"
      "type \"\\\\n \\t \\\\\\n\"\n");
  ASSERT_EQ(script.steps.size(), 2u);
  EXPECT_EQ(script.steps[0].tokens[2].text, "O arquivo já existe.\nDeseja sobrescrevê-lo?");
  // A backslash written twice, then n, is a backslash and an n; any other escape is as written.
  EXPECT_EQ(script.steps[1].tokens[1].text, "\\n \\t \\\n");
}

TEST(ScriptText, ALineThatDoesNotReadIsNamedWithItsNumber) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"open Pkg_Svc47100\ntype \"abc\n", 2},
      {"type \"ends in an escape\\\"\n", 1},
      {"\n\n\nexpect message \"x", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadScript(c.text);
      ADD_FAILURE() << "read";
    } catch (const TScriptError& e) {
      EXPECT_EQ(e.line, c.line);
      EXPECT_EQ(e.failure.expected, "a closing quote");
      EXPECT_EQ(e.failure.found, "the end of line " + std::to_string(c.line));
    }
  }
}

class ScriptSession : public HostFixture {};

TEST_F(ScriptSession, AScriptWithALineThatDoesNotReadPlaysNoStep) {
  ASSERT_NO_FATAL_FAILURE(StartHost());
  const ::testing::AssertionResult played =
      Play("open Pkg_Svc47100\nclick rdbLojaLista\ntype \"0001\n");
  ASSERT_FALSE(played);
  EXPECT_EQ(std::string(played.message()),
            "script:3: type \"0001\n  expected: a closing quote\n  found: the end of line 3\n");
  // The first line reads well and would have opened the screen, so a missing form shows that no
  // step was played.
  EXPECT_EQ(ScreenForm(), nullptr);
}
}  // namespace

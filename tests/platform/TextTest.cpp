// 8-bit text: the Windows-1252 code page at the edges, letter case and formatting.
#include <gtest/gtest.h>

#include "rtl/AnsiString.h"
#include "rtl/QtText.h"
#include "rtl/Win1252.h"

namespace {
struct CodePageCase {
  const char* utf8;
  const char* bytes;
};

TEST(Text, ConvertsTheCodePageBothWays) {
  const CodePageCase cases[] = {
      {"Servi\xC3\xA7o", "Servi\xE7o"},          // ç is one byte
      {"N\xC3\xA3o h\xC3\xA1", "N\xE3o h\xE1"},  // ã, á
      {"\xE2\x82\xAC 5", "\x80 5"},              // the euro sign lives at 0x80, not in Latin-1
      {"\xE2\x80\x9Cok\xE2\x80\x9D", "\x93ok\x94"},
      {"\xE4\xB8\xAD", "?"},  // outside the code page
  };
  for (const CodePageCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    const AnsiString text = AnsiString::FromUtf8(c.utf8);
    EXPECT_EQ(text.bytes(), c.bytes);
    if (std::string(c.bytes) != "?") {
      EXPECT_EQ(text.ToUtf8(), c.utf8);
      EXPECT_EQ(FromQString(ToQString(text)), text);
      EXPECT_EQ(ToQString(text), QString::fromUtf8(c.utf8));
    }
  }
}

struct OutsideCase {
  const char* utf8;
  bool exact;
  const char* outside;  // what OutsideWin1252 names
  const char* marked;   // MarkedText, in UTF-8
};

TEST(Text, TellsTheCharactersThatTheCodePageCannotHold) {
  const OutsideCase cases[] = {
      {"Relat\xC3\xB3rio", true, "", "Relat\xC3\xB3rio"},
      {"Quem? \xE2\x82\xAC", true, "", "Quem? \xE2\x82\xAC"},  // '?' is a character of its own
      // The emoji takes two UTF-16 units, the check mark one; each is named once.
      {"Relat\xC3\xB3rio \xF0\x9F\x99\x82 \xE2\x9C\x93 \xF0\x9F\x99\x82", false, "U+1F642, U+2713",
       "Relat\xC3\xB3rio <U+1F642> <U+2713> <U+1F642>"},
      {"\xE4\xB8\xAD"
       "1",
       false, "U+4E2D", "<U+4E2D>1"},
  };
  for (const OutsideCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    const QString text = QString::fromUtf8(c.utf8);
    AnsiString converted;
    EXPECT_EQ(FromQStringExactly(text, converted), c.exact);
    EXPECT_EQ(converted, FromQString(text));
    std::string bytes;
    EXPECT_EQ(Win1252::FromUtf8Exactly(c.utf8, bytes), c.exact);
    EXPECT_EQ(bytes, converted.bytes());
    EXPECT_EQ(OutsideWin1252(text).ToUtf8(), c.outside);
    EXPECT_EQ(MarkedText(text).ToUtf8(), c.marked);
  }
  // Bytes that are not UTF-8, and a lone half of a UTF-16 pair, are not characters of the page.
  std::string bytes;
  EXPECT_FALSE(Win1252::FromUtf8Exactly("a\xFF", bytes));
  EXPECT_FALSE(Win1252::FromUtf8Exactly("a\xC3", bytes));
  AnsiString converted;
  EXPECT_FALSE(FromQStringExactly(QString(QChar(0xD83D)), converted));
  EXPECT_EQ(OutsideWin1252(QString(QChar(0xD83D))).ToUtf8(), "U+D83D");
}

TEST(Text, ComparesLettersWithoutRegardToCaseInTheCodePage) {
  EXPECT_TRUE(SameText("Servico", "SERVICO"));
  EXPECT_TRUE(SameText(AnsiString::FromUtf8("a\xC3\xA7\xC3\xA3o"),
                       AnsiString::FromUtf8("A\xC3\x87\xC3\x83O")));
  EXPECT_FALSE(SameText("Loja", "Lojas"));
  EXPECT_FALSE(SameText("TipoCons", "TIPOCONX"));
}

TEST(Text, FoldsEveryAccentedLetterOfTheCodePageToItsSmallBaseLetter) {
  const struct {
    const char* utf8;
    char folded;
  } cases[] = {
      {"AZ", 0},  // small letters, below
      {"\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3\x84\xC3\x85\xC3\xA0\xC3\xA1\xC3\xA2\xC3\xA3\xC3\xA4"
       "\xC3\xA5",
       'a'},
      {"\xC3\x87\xC3\xA7", 'c'},
      {"\xC3\x88\xC3\x89\xC3\x8A\xC3\x8B\xC3\xA8\xC3\xA9\xC3\xAA\xC3\xAB", 'e'},
      {"\xC3\x8C\xC3\x8D\xC3\x8E\xC3\x8F\xC3\xAC\xC3\xAD\xC3\xAE\xC3\xAF", 'i'},
      {"\xC3\x91\xC3\xB1", 'n'},
      {"\xC3\x92\xC3\x93\xC3\x94\xC3\x95\xC3\x96\xC3\x98\xC3\xB2\xC3\xB3\xC3\xB4\xC3\xB5\xC3\xB6"
       "\xC3\xB8",
       'o'},
      {"\xC5\xA0\xC5\xA1", 's'},
      {"\xC3\x99\xC3\x9A\xC3\x9B\xC3\x9C\xC3\xB9\xC3\xBA\xC3\xBB\xC3\xBC", 'u'},
      {"\xC3\x9D\xC3\xBD\xC3\xBF\xC5\xB8", 'y'},
      {"\xC5\xBD\xC5\xBE", 'z'},
  };
  for (const auto& c : cases) {
    const AnsiString letters = AnsiString::FromUtf8(c.utf8);
    for (char byte : letters.bytes()) {
      const char expected = c.folded ? c.folded : static_cast<char>(byte + 32);
      EXPECT_EQ(Win1252::Fold(byte), expected) << c.utf8;
    }
  }
  // Digits, marks and letters without a base letter of their own stay as they are.
  const AnsiString others = AnsiString::FromUtf8(
      "09 -/\xC2\xBA\xC2\xAA\xC3\x9F\xC3\x97\xC3\xB7"
      "az");
  for (char byte : others.bytes()) EXPECT_EQ(Win1252::Fold(byte), byte);
}

TEST(Text, FormatsPlaceholdersInOrder) {
  EXPECT_EQ(Format("c\xF3"
                   "digo '%s' no '%s'.",
                   {"Svc471", "/r"}),
            AnsiString("c\xF3"
                       "digo 'Svc471' no '/r'."));
  EXPECT_EQ(Format("%s and %s", {"one"}), AnsiString("one and "));
  EXPECT_EQ(Format("100%% %d", {"7"}), AnsiString("100% 7"));
}

TEST(Text, CutsAndFindsByOneBasedPositions) {
  const AnsiString text = "01,12";
  EXPECT_EQ(text.Pos("12"), 4);
  EXPECT_EQ(text.Pos("3"), 0);
  EXPECT_EQ(text.SubString(4, 10), AnsiString("12"));
  EXPECT_EQ(text.SubString(9, 2), AnsiString());
  EXPECT_EQ(AnsiString("  ab \t").Trim(), AnsiString("ab"));
}
}  // namespace

// 8-bit text: the Windows-1252 code page at the edges, letter case and formatting.
#include <gtest/gtest.h>

#include "rtl/AnsiString.h"
#include "rtl/QtText.h"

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

TEST(Text, ComparesLettersWithoutRegardToCaseInTheCodePage) {
  EXPECT_TRUE(SameText("Servico", "SERVICO"));
  EXPECT_TRUE(SameText(AnsiString::FromUtf8("a\xC3\xA7\xC3\xA3o"),
                       AnsiString::FromUtf8("A\xC3\x87\xC3\x83O")));
  EXPECT_FALSE(SameText("Loja", "Lojas"));
  EXPECT_FALSE(SameText("TipoCons", "TIPOCONX"));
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

// Laid-out pages held compactly: what goes in comes out exactly (texts, numbers to the bit, dates,
// rules, the page count filled in later, the table's rows), and pages drawn one after another with
// one painter, which keeps fonts and widths from page to page, look as each page drawn alone.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "TestDefinitions.h"
#include "qr/PackedValues.h"
#include "qr/PageRenderer.h"
#include "qr/ReportPages.h"
#include "qr/TextPool.h"
#include "rtl/QtText.h"

namespace {
// Values, pages and table rows are put into their compact form, read back and compared with what
// went in; pages are also painted into images that must agree pixel by pixel. Texts go to a pool
// and are referred to by number, while pages are filled in a fixed order: styles, page, line, its
// texts and rules, later texts, then Finish. Doubles are compared by their bits because == takes 0
// and -0 for equal and a NaN for different from itself.
bool SameBits(double a, double b) {
  std::uint64_t x = 0, y = 0;
  // Copying the bytes is the permitted way to see a double as an integer; reading it through a
  // cast pointer would be undefined behaviour.
  std::memcpy(&x, &a, sizeof a);
  std::memcpy(&y, &b, sizeof b);
  return x == y;
}

void ExpectSameValue(const TReportValue& got, const TReportValue& want) {
  // The kinds must agree first, since the switch compares only the members that belong to the
  // wanted kind.
  ASSERT_EQ(got.kind, want.kind);
  switch (want.kind) {
    case TReportValue::TKind::vkEmpty:
      break;
    case TReportValue::TKind::vkText:
      EXPECT_EQ(got.text.bytes(), want.text.bytes());
      break;
    case TReportValue::TKind::vkNumber:
      EXPECT_TRUE(SameBits(got.number, want.number)) << got.number << " for " << want.number;
      EXPECT_EQ(got.decimals, want.decimals);
      EXPECT_EQ(got.Printed().bytes(), want.Printed().bytes());
      break;
    case TReportValue::TKind::vkDate:
      EXPECT_TRUE(SameBits(got.date.Value(), want.date.Value()));
      break;
  }
}

const TReportValue kValues[] = {
    TReportValue(),
    TReportValue::Text("Padaria Central"),
    TReportValue::Text(std::string(70000, 'x')),  // longer than a block of the pool
    TReportValue::Text("Padaria Central"),
    TReportValue::Number(0, 2),
    TReportValue::Number(-0.0, 2),
    TReportValue::Number(1234.56, 2),
    TReportValue::Number(-1234.56, 2),
    TReportValue::Number(0.1 + 0.2, 2),  // no whole count of hundredths
    TReportValue::Number(12.345, 3),
    TReportValue::Number(1.0 / 3.0, -1),
    TReportValue::Number(123456789012.0, 0),
    TReportValue::Number(1e300, 2),
    TReportValue::Number(std::numeric_limits<double>::infinity(), 2),
    TReportValue::Number(std::nan(""), 2),
    TReportValue::Number(7, 6),
    TReportValue::Date(TDateTime::EncodeDate(2026, 2, 28)),
    TReportValue::Date(TDateTime(46000.75)),
};

TEST(PackedValues, EveryKindOfValueReadsBackExactly) {
  TTextPool texts;
  TBytes bytes;
  // The values lie one after another with nothing between them, so each must be read with exactly
  // the bytes it was written with, or all that follow are misread.
  for (const TReportValue& value : kValues) PackValue(bytes, value, texts);
  const std::uint8_t* at = bytes.data();
  for (const TReportValue& value : kValues) {
    // Cut to 40 characters because one of the texts is 70000 long.
    SCOPED_TRACE(value.Printed().ToUtf8().substr(0, 40));
    ExpectSameValue(UnpackValue(at, texts), value);
  }
  // UnpackValue moves the pointer on; ending at the last byte's end shows that the final value,
  // too, took neither too many bytes nor too few.
  EXPECT_EQ(at, bytes.data() + bytes.size());
}

TEST(PackedValues, AWholeCountOfHundredthsTakesFewBytes) {
  TTextPool texts;
  TBytes bytes;
  PackValue(bytes, TReportValue::Number(1234.56, 2), texts);
  // 1234.56 is 123456 hundredths, a number of 17 bits, whereas the double alone would fill eight
  // bytes.
  EXPECT_LE(bytes.size(), 5u);
}

TEST(TextPool, ATextAddedAgainGetsItsNumberUntilSharingStops) {
  TTextPool pool;
  const std::uint32_t first = pool.Add("Lavagem");
  EXPECT_EQ(pool.Add("Lavagem"), first);
  EXPECT_NE(pool.Add("Lavagem de tapetes"), first);
  EXPECT_EQ(pool.Add(""), pool.Add(""));
  // From here on an equal text is stored anew under another number, but numbers given out earlier
  // must still find their texts.
  pool.StopSharing();
  const std::uint32_t again = pool.Add("Lavagem");
  EXPECT_NE(again, first);
  EXPECT_EQ(pool.At(first), "Lavagem");
  EXPECT_EQ(pool.At(again), "Lavagem");
}

TEST(TextPool, ManyTextsEachKeepTheirNumber) {
  TTextPool pool;
  std::vector<std::uint32_t> ids;
  ids.reserve(5000);
  for (int i = 0; i < 5000; ++i) ids.push_back(pool.Add("Cliente " + std::to_string(i)));
  // The second round adds nothing new: every text must be found again among 5000 and get its first
  // number, however the pool has grown meanwhile.
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(pool.Add("Cliente " + std::to_string(i)), ids[static_cast<std::size_t>(i)]);
    ASSERT_EQ(pool.At(ids[static_cast<std::size_t>(i)]), "Cliente " + std::to_string(i));
  }
}

// Two pages: texts of three fonts and alignments on lines, rules below lines, a later text.
TReportPages TwoPages() {
  TReportPages pages;
  pages.width = 300;
  pages.height = 200;
  TPageText plain;
  plain.left = 10.5;
  plain.top = 2;
  plain.width = 60;
  plain.height = 12;
  plain.fontName = "Arial";
  // Each style starts as a copy of the one before, so all three share top 2, width 60 and height
  // 12, and bold has to be switched off again for the centred one.
  TPageText right = plain;
  right.left = 80;
  right.alignment = TTextAlignment::taRightJustify;
  right.bold = true;
  TPageText centred = right;
  centred.left = 150;
  centred.alignment = TTextAlignment::taCenter;
  centred.bold = false;
  centred.italic = true;
  centred.fontSize = 12;
  const int a = pages.TextStyle(plain), b = pages.TextStyle(right), c = pages.TextStyle(centred);
  EXPECT_EQ(pages.TextStyle(plain), a);
  std::size_t later = 0;
  for (int p = 0; p < 2; ++p) {
    pages.StartPage();
    for (int line = 0; line < 8; ++line) {
      // Tops of texts and rules count from the line: a text with top 2 on the first line lands at
      // 22.25.
      pages.StartLine(20.25 + 14 * line);
      pages.AddText(a, TReportValue::Text(line % 2 ? "Padaria Central de Vila Velha" : "0001"));
      pages.AddText(b, TReportValue::Number(1234.5 * line, 2));
      pages.AddText(c, TReportValue::Number(1234.5 * line, 2));
      if (line % 3 == 0) pages.AddRule(10, 290, 14);
    }
    pages.StartLine(180);
    const std::size_t mark = pages.AddLaterText(a);
    // Only the first page's mark is kept and filled in; the second page's later text stays empty,
    // which the next test checks.
    if (p == 0) later = mark;
  }
  pages.SetLaterText(later, AnsiString::FromUtf8("Página 1 de 2"));
  pages.Finish();
  return pages;
}

TEST(CompactPages, APageExpandsToItsTextsAndRulesInTheOrderTheyWereLaidOut) {
  const TReportPages pages = TwoPages();
  ASSERT_EQ(pages.Count(), 2);
  const TReportPage first = pages.Page(0);
  ASSERT_EQ(first.texts.size(), 25u);
  EXPECT_EQ(first.texts[0].text.bytes(), "0001");
  EXPECT_EQ(first.texts[0].left, 10.5);
  EXPECT_EQ(first.texts[0].top, 22.25);
  EXPECT_EQ(first.texts[3].text.bytes(), "Padaria Central de Vila Velha");
  EXPECT_EQ(first.texts[4].text.ToUtf8(), "1.234,50");
  EXPECT_TRUE(first.texts[4].bold);
  EXPECT_EQ(first.texts[4].alignment, TTextAlignment::taRightJustify);
  EXPECT_EQ(first.texts[5].fontSize, 12);
  EXPECT_TRUE(first.texts[5].italic);
  EXPECT_EQ(first.texts[22].top, 2 + 20.25 + 14 * 7);
  EXPECT_EQ(first.texts[24].text.ToUtf8(), "Página 1 de 2");
  EXPECT_EQ(first.texts[24].top, 182);
  ASSERT_EQ(first.rules.size(), 3u);
  EXPECT_EQ(first.rules[1].top, 20.25 + 14 * 3 + 14);
  EXPECT_EQ(first.rules[1].left, 10);
  EXPECT_EQ(first.rules[1].right, 290);
  EXPECT_EQ(pages.Page(1).texts.back().text.bytes(), "");
  EXPECT_THROW(pages.Page(2), std::out_of_range);
  EXPECT_THROW(pages.Page(-1), std::out_of_range);
}

TEST(CompactPages, TableRowsReadBackInOrderWithTheirValues) {
  TTableRows rows;
  // The members stand in the order kind, page, cells, level and group; the rows that belong to no
  // group here carry level -1 and an empty name.
  rows.push_back({TTableRowKind::trGroupHeader, 3, {kValues[1], TReportValue()}, 0, "0001 Loja"});
  rows.push_back({TTableRowKind::trDetail, 3, {kValues[6], kValues[8], kValues[16]}, -1, ""});
  rows.push_back({TTableRowKind::trSummary, 1, {}, -1, ""});
  rows.Finish();
  const std::vector<TTableRow> back = RowsOf(rows);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].kind, TTableRowKind::trGroupHeader);
  EXPECT_EQ(back[0].page, 3);
  EXPECT_EQ(back[0].level, 0);
  EXPECT_EQ(back[0].group.bytes(), "0001 Loja");
  ASSERT_EQ(back[0].cells.size(), 2u);
  ExpectSameValue(back[0].cells[0], kValues[1]);
  ExpectSameValue(back[0].cells[1], TReportValue());
  EXPECT_EQ(back[1].level, -1);
  ASSERT_EQ(back[1].cells.size(), 3u);
  ExpectSameValue(back[1].cells[1], kValues[8]);
  ExpectSameValue(back[1].cells[2], kValues[16]);
  EXPECT_EQ(back[2].page, 1);
  EXPECT_TRUE(back[2].cells.empty());
}

QImage Blank(const TReportPages& pages) {
  // Twice the page's size, to match painters that scale by 2. A new QImage holds undefined pixels,
  // so it must be filled before images can be compared.
  QImage image(static_cast<int>(pages.width * 2), static_cast<int>(pages.height * 2),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TEST(CompactPages, PagesDrawnInTurnWithOnePainterLookAsEachDrawnAlone) {
  const TReportPages pages = TwoPages();
  for (int p = 0; p < pages.Count(); ++p) {
    SCOPED_TRACE(p);
    QImage alone = Blank(pages);
    {
      QPainter painter(&alone);
      painter.scale(2, 2);
      // Each text prints in its own font, the first one of the page too.
      painter.setFont(QFont("Arial", 40));
      PaintPage(painter, pages.Page(p));
    }
    // The painter has drawn every page before this one, in every font, with the same texts.
    QImage inTurn = Blank(pages);
    {
      QPainter painter(&inTurn);
      painter.scale(2, 2);
      TPagePainter paint(painter);
      // The order starts after page p and comes round to it last: for p = 0 pages 1 and 0 are
      // drawn. The white fill removes the earlier page, so only what the painter kept can make a
      // difference.
      for (int q = 0; q < pages.Count(); ++q) {
        painter.fillRect(QRectF(0, 0, pages.width, pages.height), Qt::white);
        paint.Paint(pages.Page((p + 1 + q) % pages.Count()));
      }
    }
    EXPECT_TRUE(alone == inTurn);
  }
}

// Numbers are aligned by the sum of their characters' widths where the font allows it: they must
// print where measuring each of them whole puts them.
TEST(CompactPages, AlignedNumbersPrintWhereTheirMeasuredWidthPutsThem) {
  TReportPages pages;
  pages.width = 300;
  pages.height = 60;
  TPageText box;
  box.left = 20;
  box.width = 250;
  box.height = 12;
  box.fontName = "Arial";
  box.alignment = TTextAlignment::taRightJustify;
  const char* const numbers[] = {"1.234.567,89", "-0,05", "11", "7.777,000", "0"};
  TPageText centred = box;
  centred.alignment = TTextAlignment::taCenter;
  centred.bold = true;
  const int styles[] = {pages.TextStyle(box), pages.TextStyle(centred)};
  pages.StartPage();
  for (int i = 0; i < 5; ++i) {
    pages.StartLine(10 * i);
    pages.AddText(styles[i % 2], TReportValue::Text(numbers[i]));
  }
  QImage drawn = Blank(pages);
  QImage measured = Blank(pages);
  {
    QPainter painter(&drawn);
    PaintPage(painter, pages.Page(0));
  }
  {
    QPainter painter(&measured);
    for (const TPageText& text : pages.Page(0).texts) {
      QFont font(ToQString(text.fontName));
      // Turns the size into points so that it comes out as that many pixels on the image: at 96
      // dots an inch, size 12 becomes 9 points.
      font.setPointSizeF(text.fontSize * 72.0 / measured.logicalDpiY());
      font.setBold(text.bold);
      painter.setFont(font);
      const QFontMetricsF metrics(font, &measured);
      const QString shown = ToQString(text.text);
      const double width = metrics.horizontalAdvance(shown);
      const double left = text.alignment == TTextAlignment::taCenter
                              ? text.left + (text.width - width) / 2
                              : text.left + text.width - width;
      // drawText takes the baseline, not the top edge, so the ascent is added after the text's
      // height is centred in the box.
      painter.drawText(
          QPointF(left, text.top + (text.height - metrics.height()) / 2 + metrics.ascent()), shown);
    }
  }
  EXPECT_TRUE(drawn == measured);
}
}  // namespace

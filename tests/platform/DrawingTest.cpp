// Colours and glyphs as controls hand them to the toolkit: what a person sees, and what controls
// of equal looks share, since the style caches its drawings by palette and by icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>

#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/GlyphStore.h"
#include "vcl/StdCtrls.h"

namespace {
// A bitmap file of `count` 16 x 16 images side by side, each filled with its colour.
std::string GlyphStrip(std::initializer_list<QColor> colors) {
  QImage image(16 * static_cast<int>(colors.size()), 16, QImage::Format_RGB32);
  int x = 0;
  for (const QColor& color : colors) {
    for (int y = 0; y < 16; ++y) {
      for (int i = 0; i < 16; ++i) image.setPixelColor(x + i, y, color);
    }
    x += 16;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes.toStdString();
}

QToolButton* ToolButton(TSpeedButton& button) {
  return static_cast<QToolButton*>(button.Widget());
}

QColor Shown(TSpeedButton& button, QIcon::Mode mode) {
  QToolButton* tool = ToolButton(button);
  return tool->icon().pixmap(tool->iconSize(), mode).toImage().pixelColor(8, 8);
}

class Drawing : public ::testing::Test {
 protected:
  TApplication application;
};

TEST_F(Drawing, ASpeedButtonShowsItsGlyphsFirstImageAndTheSecondWhileDisabled) {
  TSpeedButton button(nullptr);
  button.SetGlyphData(GlyphStrip({Qt::red, Qt::blue}));
  button.SetNumGlyphs(2);
  EXPECT_EQ(ToolButton(button)->iconSize(), QSize(16, 16));
  EXPECT_EQ(Shown(button, QIcon::Normal), QColor(Qt::red));
  EXPECT_EQ(Shown(button, QIcon::Disabled), QColor(Qt::blue));
  // One image: the whole strip is the normal image.
  TSpeedButton single(nullptr);
  single.SetGlyphData(GlyphStrip({Qt::green}));
  EXPECT_EQ(ToolButton(single)->iconSize(), QSize(16, 16));
  EXPECT_EQ(Shown(single, QIcon::Normal), QColor(Qt::green));
  // Bytes the toolkit cannot read as an image show no icon.
  TSpeedButton unreadable(nullptr);
  unreadable.SetGlyphData("BM" + std::string(60, '\0'));
  EXPECT_TRUE(ToolButton(unreadable)->icon().isNull());
}

TEST_F(Drawing, ButtonsOfOneGlyphShareOneIconAndAnotherBitmapOrCountMakesAnother) {
  const std::string strip = GlyphStrip({Qt::darkCyan, Qt::gray});
  TSpeedButton first(nullptr), second(nullptr), otherCount(nullptr), otherBitmap(nullptr);
  const std::size_t before = SharedGlyphCount();
  for (TSpeedButton* b : {&first, &second, &otherCount}) b->SetGlyphData(strip);
  otherBitmap.SetGlyphData(GlyphStrip({Qt::darkCyan, Qt::darkGray}));
  for (TSpeedButton* b : {&first, &second, &otherBitmap}) b->SetNumGlyphs(2);
  const qint64 shared = ToolButton(first)->icon().cacheKey();
  EXPECT_EQ(ToolButton(second)->icon().cacheKey(), shared);
  EXPECT_NE(ToolButton(otherCount)->icon().cacheKey(), shared);
  EXPECT_NE(ToolButton(otherBitmap)->icon().cacheKey(), shared);
  // A button made later takes the icon from the store and adds nothing to it.
  const std::size_t held = SharedGlyphCount();
  EXPECT_GT(held, before);
  TSpeedButton later(nullptr);
  later.SetGlyphData(strip);
  later.SetNumGlyphs(2);
  EXPECT_EQ(ToolButton(later)->icon().cacheKey(), shared);
  EXPECT_EQ(SharedGlyphCount(), held);
}

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};

// A plain background shows in every state; a plain text colour while the control is enabled, the
// toolkit's disabled text when it is not.
TEST_F(Drawing, PlainColoursShowAsGivenAndSystemColoursAsThePalettesOwn) {
  TEdit plain(nullptr), info(nullptr), restored(nullptr);
  plain.SetColor(clYellow);
  plain.Font().SetColor(clRed);
  info.SetColor(clInfoBk);
  restored.SetColor(clAqua);
  restored.Font().SetColor(clBlue);
  restored.SetColor(clWindow);
  restored.Font().SetColor(clWindowText);
  const QPalette natural = QApplication::palette(plain.LineEdit());
  for (QPalette::ColorGroup group : kGroups) {
    SCOPED_TRACE(group);
    EXPECT_EQ(plain.LineEdit()->palette().color(group, QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(plain.LineEdit()->palette().color(group, QPalette::Text),
              group == QPalette::Disabled ? natural.color(group, QPalette::Text) : QColor(Qt::red));
    EXPECT_EQ(info.LineEdit()->palette().color(group, QPalette::Base),
              natural.color(group, QPalette::ToolTipBase));
    EXPECT_EQ(restored.LineEdit()->palette().color(group, QPalette::Base),
              natural.color(group, QPalette::Base));
    EXPECT_EQ(restored.LineEdit()->palette().color(group, QPalette::Text),
              natural.color(group, QPalette::Text));
  }
}

// A control whose font is its parent's takes it from its parent's widget and follows it when it
// changes; one with a font of its own shows that one, until it is the parent's again.
TEST_F(Drawing, ControlsShowTheirOwnFontOrTheirParentsAsItChanges) {
  TForm form(nullptr);
  TGroupBox group(nullptr);
  TLabel plain(nullptr), bold(nullptr);
  group.SetParent(&form);
  plain.SetParent(&group);
  bold.SetParent(&group);
  bold.Font().SetStyle({TFontStyle::fsBold});
  auto shown = [](const TControl& c) { return c.Widget()->font(); };
  EXPECT_EQ(shown(plain).family(), QString("MS Sans Serif"));
  EXPECT_EQ(shown(plain).pixelSize(), 11);
  EXPECT_FALSE(shown(plain).bold());
  EXPECT_TRUE(shown(bold).bold());
  EXPECT_FALSE(plain.Widget()->testAttribute(Qt::WA_SetFont));
  EXPECT_TRUE(bold.Widget()->testAttribute(Qt::WA_SetFont));

  form.Font().SetHeight(-14);
  EXPECT_EQ(shown(group).pixelSize(), 14);
  EXPECT_EQ(shown(plain).pixelSize(), 14);
  EXPECT_EQ(shown(bold).pixelSize(), 11);
  EXPECT_TRUE(shown(bold).bold());

  bold.Font().SetStyle({});
  bold.Font().SetHeight(-14);
  EXPECT_FALSE(bold.Widget()->testAttribute(Qt::WA_SetFont));
  form.Font().SetName("Courier New");
  EXPECT_EQ(shown(plain).family(), QString("Courier New"));
  // No longer the parent's: a font of its own again.
  EXPECT_EQ(shown(bold).family(), QString("MS Sans Serif"));
  EXPECT_EQ(shown(bold).pixelSize(), 14);
}

TEST_F(Drawing, ControlsOfTheSystemColoursDrawWithTheApplicationsPalette) {
  TEdit edit(nullptr);
  TLabel label(nullptr);
  TGroupBox group(nullptr);
  TSpeedButton button(nullptr);
  edit.SetColor(clWindow);
  edit.Font().SetColor(clWindowText);
  label.Font().SetColor(clWindowText);
  group.SetColor(clBtnFace);
  button.Font().SetColor(clWindowText);
  for (QWidget* widget :
       {static_cast<QWidget*>(edit.LineEdit()), label.Widget(), group.Widget(), button.Widget()}) {
    SCOPED_TRACE(widget->metaObject()->className());
    EXPECT_FALSE(widget->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(widget->palette().cacheKey(), QApplication::palette(widget).cacheKey());
  }
}
}  // namespace

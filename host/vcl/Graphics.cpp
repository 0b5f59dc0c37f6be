/*
 * Translates colours and font styles between the names in definitions and their values, and keeps
 * a font's size and change notice. One table serves the colour lookups in both directions and also
 * supplies what system colours look like. Font setters report through OnChange even when the value
 * stays the same.
 */
#include "vcl/Graphics.h"

#include <cstdio>
#include <cstdlib>

#include "rtl/Exceptions.h"

namespace {
struct TColorName {
  const char* name;
  TColor color;
  std::uint32_t rgb;  // what a system colour shows as
};

// Plain colours carry 0 in the last column because ColorToRgb computes theirs and never reads it.
constexpr TColorName kColors[] = {
    {"clBlack", clBlack, 0},
    {"clMaroon", clMaroon, 0},
    {"clGreen", clGreen, 0},
    {"clOlive", clOlive, 0},
    {"clNavy", clNavy, 0},
    {"clPurple", clPurple, 0},
    {"clTeal", clTeal, 0},
    {"clGray", clGray, 0},
    {"clSilver", clSilver, 0},
    {"clRed", clRed, 0},
    {"clLime", clLime, 0},
    {"clYellow", clYellow, 0},
    {"clBlue", clBlue, 0},
    {"clFuchsia", clFuchsia, 0},
    {"clAqua", clAqua, 0},
    {"clWhite", clWhite, 0},
    {"clWindow", clWindow, 0xFFFFFF},
    {"clWindowText", clWindowText, 0x000000},
    {"clBtnFace", clBtnFace, 0xF0F0F0},
    {"clBtnText", clBtnText, 0x000000},
    {"clInfoBk", clInfoBk, 0xFFFFE1},
    {"clInfoText", clInfoText, 0x000000},
    {"clGrayText", clGrayText, 0x6D6D6D},
    {"clHighlight", clHighlight, 0x0078D7},
    {"clHighlightText", clHighlightText, 0xFFFFFF},
};
}  // namespace

AnsiString ColorToString(TColor color) {
  for (const TColorName& c : kColors) {
    if (c.color == color) return c.name;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(ColorToRgb(color)));
  return buf;
}

// Leaves color untouched when no name matches; case does not matter.
bool IdentToColor(const AnsiString& ident, TColor& color) {
  for (const TColorName& c : kColors) {
    if (SameText(ident, c.name)) {
      color = c.color;
      return true;
    }
  }
  return false;
}

std::uint32_t ColorToRgb(TColor color) {
  if ((color & clSystemColor) == clSystemColor) {
    for (const TColorName& c : kColors) {
      if (c.color == color) return c.rgb;
    }
    // A system colour outside the table shows as black.
    return 0;
  }
  const auto bgr = static_cast<std::uint32_t>(color) & 0xFFFFFF;
  // Swaps the red and blue bytes: clNavy, 0x800000, becomes 0x000080.
  return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

namespace {
// Indexed by the value of TFontStyle, so both must keep the same order.
const char* const kFontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
}  // namespace

AnsiString FontStylesToString(const TFontStyles& styles) {
  AnsiString out = "[";
  bool first = true;
  for (TFontStyle s : styles) {
    if (!first) out += ",";
    out += kFontStyleNames[static_cast<int>(s)];
    first = false;
  }
  return out + "]";
}

TFontStyles FontStylesFromNames(const std::vector<AnsiString>& names) {
  TFontStyles styles;
  for (const AnsiString& name : names) {
    bool known = false;
    for (int i = 0; i < 4; ++i) {
      if (SameText(name, kFontStyleNames[i])) {
        styles.insert(static_cast<TFontStyle>(i));
        known = true;
      }
    }
    if (!known) throw EReadError("Unknown font style " + name);
  }
  return styles;
}

int TFont::Size() const {
  // A negative height counts pixels, at 96 to the inch, and the added 48 rounds to the nearest
  // point. Height -11 gives 840 / 96, which is 8; SetSize(8) gives -804 / 72, which is -11 again.
  return (-height_ * 72 + 48) / 96;
}

void TFont::SetName(const AnsiString& name) {
  name_ = name;
  Changed();
}
void TFont::SetHeight(int height) {
  height_ = height;
  Changed();
}
void TFont::SetSize(int points) {
  SetHeight(-(points * 96 + 36) / 72);
}
void TFont::SetStyle(const TFontStyles& style) {
  style_ = style;
  Changed();
}
void TFont::SetColor(TColor color) {
  color_ = color;
  Changed();
}
void TFont::SetCharset(int charset) {
  charset_ = charset;
  Changed();
}
// The listener stays this font's own, and it is called once for the whole copy, not for each
// field.
void TFont::Assign(const TFont& other) {
  name_ = other.name_;
  height_ = other.height_;
  style_ = other.style_;
  color_ = other.color_;
  charset_ = other.charset_;
  Changed();
}

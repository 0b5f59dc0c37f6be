#pragma once
// Colours and fonts as definitions write them.
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "rtl/AnsiString.h"

using TColor = std::int32_t;

// Plain colours are 0x00BBGGRR; system colours carry the high byte 0xFF and an index.
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor clWindow = clSystemColor | 5, clWindowText = clSystemColor | 8,
                 clBtnFace = clSystemColor | 15, clBtnText = clSystemColor | 18,
                 clInfoBk = clSystemColor | 24, clInfoText = clSystemColor | 23,
                 clGrayText = clSystemColor | 17, clHighlight = clSystemColor | 13,
                 clHighlightText = clSystemColor | 14;

// The colour's name where it has one ("clInfoBk"), else "#RRGGBB".
AnsiString ColorToString(TColor color);
// Accepts a colour name or a number; false when it is neither.
bool IdentToColor(const AnsiString& ident, TColor& color);
// The 0x00RRGGBB value a system colour shows as.
std::uint32_t ColorToRgb(TColor color);

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;
constexpr int DEFAULT_CHARSET = 1;

AnsiString FontStylesToString(const TFontStyles& styles);
// The styles that a definition's set names ("fsBold"...); throws EReadError for any other name.
TFontStyles FontStylesFromNames(const std::vector<AnsiString>& names);

class TFont {
 public:
  const AnsiString& Name() const { return name_; }
  int Height() const { return height_; }
  int Size() const;  // points at 96 pixels per inch
  const TFontStyles& Style() const { return style_; }
  TColor Color() const { return color_; }
  int Charset() const { return charset_; }

  void SetName(const AnsiString& name);
  void SetHeight(int height);
  void SetSize(int points);
  void SetStyle(const TFontStyles& style);
  void SetColor(TColor color);
  void SetCharset(int charset);
  void Assign(const TFont& other);

  std::function<void()> OnChange;

  friend bool operator==(const TFont& a, const TFont& b) {
    return a.name_ == b.name_ && a.height_ == b.height_ && a.style_ == b.style_ &&
           a.color_ == b.color_ && a.charset_ == b.charset_;
  }

 private:
  AnsiString name_ = "MS Sans Serif";
  int height_ = -11;
  TFontStyles style_;
  TColor color_ = clWindowText;
  int charset_ = DEFAULT_CHARSET;
  void Changed() const {
    if (OnChange) OnChange();
  }
};

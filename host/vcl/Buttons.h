#pragma once
// Bitmaps as definitions store them, and the speed button, which never takes the focus.
#include <string>

#include "vcl/Controls.h"

class TBitmap {
 public:
  // The bitmap file's bytes; definitions may put the length in four bytes before them.
  void LoadFromDefinitionData(const std::string& data);
  const std::string& Bytes() const { return bytes_; }
  bool Empty() const { return bytes_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }

 private:
  std::string bytes_;
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 0;
};

class TSpeedButton : public TControl {
  VCL_DECLARE_CLASS(TSpeedButton)
 public:
  explicit TSpeedButton(TComponent* owner);

  AnsiString Caption() const { return caption_; }
  void SetCaption(const AnsiString& value);
  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyphData(const std::string& data);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int value);
  bool Flat() const { return flat_; }
  void SetFlat(bool value);

  // Runs the click as a person's click does.
  virtual void Click();
  TNotifyEvent OnClick;

 protected:
  // The glyph is shown once its image count is read too.
  void Loaded() override;

 private:
  AnsiString caption_;
  TBitmap glyph_;
  int numGlyphs_ = 1;
  bool flat_ = false;
  void ApplyGlyph();
};

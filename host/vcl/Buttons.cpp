/*
 * Reads bitmaps out of definition data and shows one on a flat or raised tool button. The setters
 * keep each value and pass it on to the Qt button, but the glyph waits while a definition is read:
 * its image count may come after its bytes, so Loaded applies both together. A click travels from
 * the Qt signal through Dispatch to Click and on to OnClick.
 */
#include "vcl/Buttons.h"

#include <QToolButton>

#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/GlyphStore.h"
#include "vcl/Properties.h"

namespace {
// Goes from the last byte down, so the first ends up lowest: the bytes 28 01 (hex) give 0x128,
// that is 296.
unsigned ReadLe(const std::string& b, std::size_t at, int size) {
  unsigned value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(b.at(at + static_cast<std::size_t>(i)));
  }
  return value;
}
}  // namespace

void TBitmap::LoadFromDefinitionData(const std::string& data) {
  std::string bytes = data;
  if (bytes.size() > 4 && bytes.compare(0, 2, "BM") != 0) bytes.erase(0, 4);
  // The last field read below takes bytes 28 and 29, hence at least 30. Throwing before any member
  // changes leaves the earlier bitmap whole.
  if (bytes.size() < 30 || bytes.compare(0, 2, "BM") != 0) {
    throw EReadError("The bitmap data is not a bitmap");
  }
  bytes_ = bytes;
  width_ = static_cast<int>(ReadLe(bytes_, 18, 4));
  height_ = static_cast<int>(ReadLe(bytes_, 22, 4));
  bitCount_ = static_cast<int>(ReadLe(bytes_, 28, 2));
}

const TMetaClass& TSpeedButton::StaticClass() {
  static const TMetaClass meta(
      "TSpeedButton", &TControl::StaticClass(), &CreateComponent<TSpeedButton>, [](TMetaClass& m) {
        m.Property("Caption", props::Text(&TSpeedButton::Caption, &TSpeedButton::SetCaption));
        m.Property("NumGlyphs", props::Int(&TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs));
        m.Property("Flat", props::Bool(&TSpeedButton::Flat, &TSpeedButton::SetFlat));
        m.Property(
            "Glyph.Data",
            [](TComponent& c, const TDfmValue& v, TReader&) {
              if (v.kind != TDfmValue::Kind::Binary) throw EReadError("binary data was expected");
              static_cast<TSpeedButton&>(c).SetGlyphData(v.binary);
            },
            nullptr);
        m.Property("OnClick", props::Event(&TSpeedButton::OnClick));
      });
  return meta;
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TControl(owner, new QToolButton(TWidgetParent::Current())) {
  auto* button = static_cast<QToolButton*>(Widget());
  // A click then leaves the focus in the field that had it.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(false);
  QObject::connect(button, &QToolButton::clicked, [this] { Dispatch([this] { Click(); }); });
}

void TSpeedButton::SetCaption(const AnsiString& value) {
  caption_ = value;
  static_cast<QToolButton*>(Widget())->setText(ToQString(value));
}

void TSpeedButton::SetGlyphData(const std::string& data) {
  glyph_.LoadFromDefinitionData(data);
  if (!Loading()) ApplyGlyph();
}

void TSpeedButton::SetNumGlyphs(int value) {
  numGlyphs_ = value < 1 ? 1 : value;
  if (!Loading()) ApplyGlyph();
}

void TSpeedButton::Loaded() {
  TControl::Loaded();
  ApplyGlyph();
}

void TSpeedButton::SetFlat(bool value) {
  flat_ = value;
  static_cast<QToolButton*>(Widget())->setAutoRaise(value);
}

// Without bytes or a usable icon the button keeps the icon it shows.
void TSpeedButton::ApplyGlyph() {
  if (glyph_.Empty()) return;
  const TGlyph glyph = SharedGlyph(glyph_.Bytes(), numGlyphs_);
  if (glyph.icon.isNull()) return;
  auto* button = static_cast<QToolButton*>(Widget());
  button->setIcon(glyph.icon);
  button->setIconSize(glyph.size);
}

void TSpeedButton::Click() {
  if (OnClick) OnClick(this);
}

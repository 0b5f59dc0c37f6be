/*
 * A panel is a windowed control with a caption and two bevel edges, while a bevel derives from the
 * plain control class and has only a shape. The setters defined elsewhere can do more than store
 * their value.
 */
#pragma once
// Panels and bevels.
#include "vcl/Controls.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TPanel : public TWinControl {
  VCL_DECLARE_CLASS(TPanel)
 public:
  explicit TPanel(TComponent* owner);
  AnsiString Caption() const { return caption_; }
  void SetCaption(const AnsiString& value);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut value);
  TBevelCut BevelInner() const { return bevelInner_; }
  // Only stores the value; nothing else is told of the change.
  void SetBevelInner(TBevelCut value) { bevelInner_ = value; }

 private:
  AnsiString caption_;
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  TBevelCut bevelInner_ = TBevelCut::bvNone;
};

enum class TBevelShape {
  bsBox,
  bsFrame,
  bsTopLine,
  bsBottomLine,
  bsLeftLine,
  bsRightLine,
  bsSpacer
};

class TBevel : public TControl {
  VCL_DECLARE_CLASS(TBevel)
 public:
  explicit TBevel(TComponent* owner);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape value);

 private:
  TBevelShape shape_ = TBevelShape::bsBox;
};

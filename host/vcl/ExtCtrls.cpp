/*
 * Defines a panel and a bevel, each drawn by a QFrame made in the widget that TWidgetParent has in
 * force. Their metaclasses tie property names to getters and setters, and the setters keep the
 * value in a field and pass it on to the frame.
 */
#include "vcl/ExtCtrls.h"

#include <QFrame>
#include <QLabel>

#include "rtl/QtText.h"
#include "vcl/Properties.h"

const TMetaClass& TPanel::StaticClass() {
  static const TMetaClass meta(
      "TPanel", &TWinControl::StaticClass(), &CreateComponent<TPanel>, [](TMetaClass& m) {
        m.Property("Caption", props::Text(&TPanel::Caption, &TPanel::SetCaption));
        m.Property("BevelOuter", props::Enum(&TPanel::BevelOuter, &TPanel::SetBevelOuter,
                                             {"bvNone", "bvLowered", "bvRaised", "bvSpace"}));
        m.Property("BevelInner", props::Enum(&TPanel::BevelInner, &TPanel::SetBevelInner,
                                             {"bvNone", "bvLowered", "bvRaised", "bvSpace"}));
      });
  return meta;
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner, new QFrame(TWidgetParent::Current())) {
  // Qt lets the parent show through a child widget that does not fill its own background.
  Widget()->setAutoFillBackground(true);
  // A new QFrame has no frame, so the field's initial value must be applied once.
  SetBevelOuter(bevelOuter_);
}

void TPanel::SetCaption(const AnsiString& value) {
  caption_ = value;
  // The caption becomes the accessible name; no text is drawn from here.
  Widget()->setAccessibleName(ToQString(value));
}

void TPanel::SetBevelOuter(TBevelCut value) {
  bevelOuter_ = value;
  // The cast holds because the constructor made the widget as a QFrame.
  auto* frame = static_cast<QFrame*>(Widget());
  frame->setFrameShape(value == TBevelCut::bvNone ? QFrame::NoFrame : QFrame::Panel);
  // Every value but bvLowered gets the raised shadow, so bvSpace looks like bvRaised.
  frame->setFrameShadow(value == TBevelCut::bvLowered ? QFrame::Sunken : QFrame::Raised);
}

const TMetaClass& TBevel::StaticClass() {
  static const TMetaClass meta(
      "TBevel", &TControl::StaticClass(), &CreateComponent<TBevel>, [](TMetaClass& m) {
        m.Property("Shape", props::Enum(&TBevel::Shape, &TBevel::SetShape,
                                        {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine",
                                         "bsLeftLine", "bsRightLine", "bsSpacer"}));
        m.Property("Style", props::Ignored());
      });
  return meta;
}

TBevel::TBevel(TComponent* owner) : TControl(owner, new QFrame(TWidgetParent::Current())) {
  SetShape(shape_);
}

void TBevel::SetShape(TBevelShape value) {
  shape_ = value;
  auto* frame = static_cast<QFrame*>(Widget());
  switch (value) {
    case TBevelShape::bsTopLine:
    // Both give the same line; only shape_ still tells top from bottom.
    case TBevelShape::bsBottomLine:
      frame->setFrameShape(QFrame::HLine);
      break;
    case TBevelShape::bsLeftLine:
    case TBevelShape::bsRightLine:
      frame->setFrameShape(QFrame::VLine);
      break;
    case TBevelShape::bsSpacer:
      frame->setFrameShape(QFrame::NoFrame);
      break;
    // bsBox and bsFrame both end here.
    default:
      frame->setFrameShape(QFrame::Box);
      break;
  }
  frame->setFrameShadow(QFrame::Sunken);
}

#pragma once
// The product's style with a focus mark that is always drawn: the toolkit's styles mark the
// control that has the focus only after the focus was moved with Tab in that window, and the
// platform moves the focus itself (a form's first control, a validator taking it back).
#include <QProxyStyle>

class TFocusMarkStyle : public QProxyStyle {
 public:
  // Over the style that the application uses now.
  TFocusMarkStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;

  // Puts the style on the application, once.
  static void Install();
};

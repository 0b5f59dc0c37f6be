#include "vcl/Palette.h"

#include <QApplication>

void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
  palette.setColor(QPalette::Active, role, color);
  palette.setColor(QPalette::Inactive, role, color);
  palette.setColor(QPalette::Disabled, role,
                   QApplication::palette().color(QPalette::Disabled, role));
}

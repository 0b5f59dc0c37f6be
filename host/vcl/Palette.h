#pragma once
// The colours a definition gives a control apply while it is enabled; a disabled control, or one
// inside a disabled group, shows the toolkit's own disabled colours whatever the definition said.
#include <QColor>
#include <QPalette>

void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color);

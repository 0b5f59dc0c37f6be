#pragma once
// The colours a control gives its widget.
#include <QPalette>
#include <initializer_list>
#include <utility>

#include "vcl/Graphics.h"

class QWidget;

// Gives the widget these colours. A system colour shows as the colour of the role it stands for in
// the palette the widget has by nature, as the desktop's scheme gives system colours. A text colour
// applies while the widget is enabled: disabled, or inside a disabled group, it shows the
// toolkit's own disabled text, whatever the definition said. A widget that shows its colours
// already keeps the palette it shares with its parent and the application: the style keys its
// cached drawings by palette, so a palette made for each control would leave new drawings in the
// pixmap cache with every window opened.
void SetWidgetColors(QWidget& widget,
                     std::initializer_list<std::pair<QPalette::ColorRole, TColor>> colors);

#pragma once
// The product's own icon, drawn at any size: a report page with a bar chart and its trend on a
// blue tile. It marks the windows and, written to files, the desktop entry.
#include <QIcon>
#include <QImage>

QImage ProductIconImage(int size);
// The icon at the sizes desktops ask for.
QIcon ProductIcon();

#pragma once
// Keys that act as a click on a button while the focus is in a given place, without giving the
// button a place in the tab order (speed buttons never take the focus).
#include <Qt>

class QAbstractButton;
class QWidget;

// While the focus is on scope (Qt::WidgetShortcut) or anywhere inside it
// (Qt::WidgetWithChildrenShortcut), the keys, in the toolkit's portable form ("Ctrl+Shift+P",
// "F2"), click the button as a person's click does: nothing while it is disabled or hidden. The
// keys go when the button or the scope goes.
void ClickOnKeys(QAbstractButton* button, QWidget* scope, Qt::ShortcutContext context,
                 const char* keys);

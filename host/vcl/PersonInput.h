#pragma once
// Input as a person gives it, through the toolkit's real mouse and key events, so that the
// screens' own handlers and checks run as they do for a person. Scripted sessions and the replay
// of saved filters drive the windows with it, and the input that waited for a held window
// (InputHold.h) comes through it.
#include <QPoint>
#include <QString>
#include <Qt>

class QComboBox;
class QMessageBox;
class QEvent;
class QObject;
class QWidget;
class TControl;

// Lets the application work until it is idle, dialogs that opened included.
void SettleEvents();
// Mouse events on a widget at a point of its own, as the window system gives them: a click is a
// press and a release, a double click the double-click event alone. Clicks in turn never make a
// double click of themselves.
void MouseClickAt(QWidget* widget, QPoint at);
void MouseDoubleClickAt(QWidget* widget, QPoint at);
void MousePressAt(QWidget* widget, QPoint at);
void MouseReleaseAt(QWidget* widget, QPoint at);
// A click in the middle of the widget.
void MouseClick(QWidget* widget);
// Presses and releases one key on the widget, its shortcut first, the modifiers' own keys around
// it; text is what the key types, by default that of Return, Esc, Tab, Backspace and Space.
void KeyClickOn(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void KeyClickOn(QWidget* widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers);
// Lets the application work until the window is active, for at most a few seconds; whether it is.
bool WaitUntilActive(QWidget* window);
// Closes a message box that is showing as a person closes it, once its showing is done: with its
// default button, or accepted when it has none.
void CloseMessageBoxLater(QMessageBox* box);
// Where keys go: the open popup (its own focused part where it has one, a calendar's days), the
// widget with the focus, the modal window, the active window; null when there is none.
QWidget* KeyTarget();
// Clicks the control where a person aims at it (a radio button on its round box); false, with
// nothing clicked, when it is hidden.
bool ClickControl(TControl* control);
// Presses and releases one key on the key target; false when there is none.
bool PressKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types one character on the key target, a capital with Shift; false when there is none.
bool TypeCharacter(QChar c);
// Types the text into the widget, character by character as above.
void TypeInto(QWidget* widget, const QString& text);
// Opens the combo box's list with a click and takes the item at index with the arrow keys and
// Return; false when the list did not open.
bool ChooseItem(QComboBox* combo, int index);
// Gives once more a person's input event that reached receiver, as the toolkit gives it: a key
// where keys go now (into the modal window when one stands over that place), its shortcut first;
// a click or a wheel turn to receiver, a top-level window that hands it on or a widget, unless it
// went or hid, or a popup or a modal window stands over it (where the toolkit lets no click
// through either).
void GiveAgain(QObject* receiver, QEvent& event);

#pragma once
// The input that a held window (InputHold.h) was given before its busy window showed: kept in the
// order it came, and given again once the window is free, as the toolkit gives a person's input
// (PersonInput.h), so that the screen's own handlers take it as typed.
class QEvent;
class QObject;
class QWidget;

// Keeps a copy of the event that reached receiver (a widget inside window, or the top-level window
// that a click came to), to come once window is free.
void KeepWaiting(QWidget* window, QObject* receiver, const QEvent& event);
// The window with input waiting that the widget lies in, or null.
QWidget* WindowWithWaitingInput(const QWidget* widget);
// Whether the press that this release of a key or a mouse button lets go waits for the window.
bool PressWaits(const QWidget* window, const QEvent& release);
// Gives what waits for the windows that are no longer held, from the event loop, one event each
// turn, so that what one sets off (a lookup, a dialog) runs before the next one comes.
void DeliverWaitingInput();
// Whether an event that waited is being given now: the input that it sets off does not wait.
bool DeliveringWaitingInput();

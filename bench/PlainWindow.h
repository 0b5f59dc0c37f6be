#pragma once
// Plain Qt's side of the benchmarks that open the screen: a child window in an MDI area with as
// many widgets of each kind as the screen's window holds, made in code as a plain program makes
// them: its groups in rows holding the other widgets, each at a fixed place and size as the screen
// places its controls, every one of them shown and painted as the screen's are.
#include <QFont>
#include <QIcon>
#include <map>
#include <string>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Its buttons show one icon and its title bar another, each made once, as a plain program shows
// the icons of its resources. (A child window left with the style's icon makes a copy of it for
// itself, and the style then caches a drawing of each copy.)
struct TPlainWindow {
  std::map<std::string, int> counts;  // button, combo, edit, group, label, radio
  QIcon glyph;
  QIcon titleIcon;
  QString title;
  QFont font;  // the screen's, so that the window comes out about the screen's size
};

// How many widgets of each kind the window holds.
std::map<std::string, int> KindCounts(QWidget* window);
// Makes the window about the screen's size, shows it in the area and activates it.
QMdiSubWindow* OpenPlainWindow(QMdiArea& area, const TPlainWindow& window);
// Lets the application work until it is idle, what was deleted later included.
void Settle();

#pragma once
// Writes a built window as a Qt Designer form (.ui) that QUiLoader builds into the same widgets:
// the same classes in the same nesting, with their geometry, texts, tips, states, the fonts and
// colours that differ from their parent's, box layouts, and the buttons' icons as bitmap files.
#include <QString>
#include <map>
#include <string>

class QWidget;

// Writes `file` and, in `glyphFolder` beside it, one bitmap file for each distinct icon image
// (named in the .ui relative to the .ui's folder); throws std::runtime_error when a file cannot be
// written.
void WriteUi(QWidget& window, const QString& file, const QString& glyphFolder);

// How many widgets of each class the window holds, itself included, and how many of them show an
// icon ("icons").
std::map<std::string, int> WidgetCensus(QWidget& window);

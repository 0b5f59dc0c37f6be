#pragma once
// The user guide (menu Ajuda > Guia do usuário, and F1 at the section of the window in use), read
// from the installed guide and shown in a window of its own that stays open beside the others;
// asked again, the one open comes forward at the section asked for.
#include <string>

class QObject;
class QWidget;

// The guide's file: the installed one, found from the program's own folder, or the source tree's
// for a program run from the build tree.
std::string GuideFile();
// Shows the guide at the section whose anchor is named section (a form's name), or at its start
// when section is empty or the guide has no such anchor. Throws EReadError naming the file when
// the guide cannot be read (ReadWholeFile).
void ShowGuide(QWidget* parent, const std::string& section);
// F1 in a window of its own that the guide has a section for (the preview, the report designer)
// opens the guide at that section. Those windows are modal: the guide opens over the window, as
// its child, so that it can be read and scrolled while the window stays open.
void AddGuideKeyToWindows(QObject* owner);

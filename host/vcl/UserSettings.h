#pragma once
// What the product remembers for the person between runs, in their own settings folder
// ($XDG_CONFIG_HOME/backoffice/state.ini): the windows' places, the folder each kind of export
// went to last, the preview's zoom, the last connection (never a password), the search and pick
// lists' column widths. The screens' own state is not kept.
#include <QSettings>
#include <memory>

std::unique_ptr<QSettings> UserSettings();

// The folder the export of that kind ("pdf", "xlsx", "csv", "printToFile") went to last; empty
// before the first.
QString LastExportFolder(const char* kind);
// Remembers the folder of the file that an export of that kind wrote.
void RememberExportFile(const char* kind, const QString& file);

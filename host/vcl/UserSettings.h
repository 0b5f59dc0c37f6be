#pragma once
// What the product remembers for the person between runs, in their own settings folder
// ($XDG_CONFIG_HOME/backoffice/state.ini): the windows' places, the folder each kind of export
// went to last, the preview's zoom, the last connection (never a password), the search and pick
// lists' column widths. The screens' own state is not kept.
#include <QSettings>
#include <cstdint>
#include <memory>

class QTemporaryDir;

// Ends a use of the settings: what changed is written, through the toolkit's own temporary file
// and rename, and a file so replaced is settled on the disk as the host's own replaced files are
// (rtl/ReplacedFile.h).
struct TUserSettingsEnd {
  std::uint64_t inode = 0;  // the file's when the use began; 0 when there was none
  void operator()(QSettings* settings) const;
};
using TUserSettings = std::unique_ptr<QSettings, TUserSettingsEnd>;

TUserSettings UserSettings();
// Sets the value unless the settings hold it already: a run that changed nothing leaves the file
// as it was, and writes nothing to the disk as it ends.
void KeepSetting(const QString& key, const QVariant& value);

// While it lives, the settings are those of a file of its own, empty at first and removed at its
// end: a run that nobody sees (an unattended export) leaves what the person's windows remember as
// it was, however its own windows stood.
class TUnseenRunSettings {
 public:
  TUnseenRunSettings();
  ~TUnseenRunSettings();
  TUnseenRunSettings(const TUnseenRunSettings&) = delete;
  TUnseenRunSettings& operator=(const TUnseenRunSettings&) = delete;

 private:
  std::unique_ptr<QTemporaryDir> folder_;
};
// Refuses, naming it, a settings file that is there and is no regular file, which the toolkit
// would open and wait on for a writer: throws Exception. Asked once at start.
void CheckUserSettingsFile();

// The folder the export of that kind ("pdf", "xlsx", "csv", "printToFile") went to last; empty
// before the first.
QString LastExportFolder(const char* kind);
// Remembers the folder of the file that an export of that kind wrote.
void RememberExportFile(const char* kind, const QString& file);

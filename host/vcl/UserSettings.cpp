/*
 * Chooses the settings file, the person's own or that of an unseen run, and opens it for one use
 * at a time. The handle from UserSettings() ends in TUserSettingsEnd, which deletes the QSettings
 * and so writes pending changes; the helpers below work through such handles.
 */
#include "vcl/UserSettings.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "rtl/Exceptions.h"
#include "rtl/RegularFile.h"
#include "rtl/ReplacedFile.h"

namespace {
// The file of an unseen run, while one runs.
QString& UnseenRunFile() {
  static QString file;
  return file;
}

// Found afresh each time: the folder follows XDG_CONFIG_HOME as it stands.
QString UserSettingsFile() {
  if (!UnseenRunFile().isEmpty()) return UnseenRunFile();
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/backoffice/state.ini";
}
}  // namespace

TUnseenRunSettings::TUnseenRunSettings() : folder_(std::make_unique<QTemporaryDir>()) {
  if (!folder_->isValid()) {
    throw Exception(AnsiString::FromUtf8("Não foi possível criar uma pasta temporária: " +
                                         folder_->errorString().toStdString()));
  }
  // This path is shared by the process and cleared by the destructor, so only one such run may
  // live at a time.
  UnseenRunFile() = folder_->filePath("state.ini");
}

TUnseenRunSettings::~TUnseenRunSettings() {
  // Cleared before folder_ is destroyed, which removes the directory.
  UnseenRunFile().clear();
}

namespace {
std::uint64_t InodeOf(const std::string& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}
}  // namespace

void TUserSettingsEnd::operator()(QSettings* settings) const {
  // The name is read first because the delete ends the object. A rename over the file gives it
  // another inode, so a difference means it was replaced; 0 before and nonzero after means it was
  // created.
  const std::string file = settings->fileName().toStdString();
  delete settings;
  if (InodeOf(file) != inode) SettleToolkitReplacement(file);
}

TUserSettings UserSettings() {
  const QString file = UserSettingsFile();
  return TUserSettings(new QSettings(file, QSettings::IniFormat),
                       TUserSettingsEnd{InodeOf(file.toStdString())});
}

void KeepSetting(const QString& key, const QVariant& value) {
  TUserSettings settings = UserSettings();
  // A missing key reads as an invalid QVariant, which differs from a valid value and so is
  // written.
  if (settings->value(key) != value) settings->setValue(key, value);
}

void CheckUserSettingsFile() {
  const std::string file = UserSettingsFile().toStdString();
  if (TRegularFile(file).State() == TRegularFile::TState::tsNotRegular) {
    throw Exception(AnsiString::FromUtf8("O arquivo de estado " + file + " " + kNotRegularFile));
  }
}

QString LastExportFolder(const char* kind) {
  const QString folder = UserSettings()->value(QString("exports/") + kind).toString();
  // A remembered folder that has since gone counts as none.
  return QFileInfo(folder).isDir() ? folder : QString();
}

void RememberExportFile(const char* kind, const QString& file) {
  UserSettings()->setValue(QString("exports/") + kind, QFileInfo(file).absolutePath());
}

#include "vcl/UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::unique_ptr<QSettings> UserSettings() {
  // Found afresh each time: the folder follows XDG_CONFIG_HOME as it stands.
  const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       "/backoffice/state.ini";
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString LastExportFolder(const char* kind) {
  const QString folder = UserSettings()->value(QString("exports/") + kind).toString();
  return QFileInfo(folder).isDir() ? folder : QString();
}

void RememberExportFile(const char* kind, const QString& file) {
  UserSettings()->setValue(QString("exports/") + kind, QFileInfo(file).absolutePath());
}

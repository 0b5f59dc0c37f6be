#include "qr/ExportFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "rtl/QtText.h"
#include "vcl/UserSettings.h"

namespace {
QString DefaultFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
}  // namespace

QString ProposedExportFile(const char* kind, const AnsiString& title, const char* suffix) {
  QString folder = LastExportFolder(kind);
  if (folder.isEmpty()) folder = DefaultFolder();
  // A title is free text; a slash would make a folder of part of it.
  QString name = ToQString(title).trimmed().replace('/', '-');
  if (name.isEmpty()) name = QString::fromUtf8("relatório");
  return QDir(folder).filePath(name + " " + QDate::currentDate().toString("yyyy-MM-dd") + "." +
                               suffix);
}

#include "LargeSample.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <filesystem>
#include <stdexcept>

#include "sample/SampleDatabase.h"

std::string LargeSample() {
  const std::string file =
      QCoreApplication::applicationDirPath().toStdString() + "/large-sample.sqlite";
  if (std::filesystem::exists(file)) return file;
  const std::string partial = file + ".partial";
  std::filesystem::remove(partial);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-make-sample");
    db.setDatabaseName(QString::fromStdString(partial));
    if (!db.open()) throw std::runtime_error("Cannot create " + partial);
    sample::MakeSample(db, sample::SampleSize::Large, 1);
    db.close();
  }
  QSqlDatabase::removeDatabase("bench-make-sample");
  std::filesystem::rename(partial, file);
  return file;
}

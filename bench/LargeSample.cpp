#include "LargeSample.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <filesystem>
#include <stdexcept>

#include "sample/SampleDatabase.h"
#include "sample/SizeProfile.h"

std::string LargeSample(int times) {
  std::string file = QCoreApplication::applicationDirPath().toStdString() + "/large" +
                     (times > 1 ? std::to_string(times) : std::string()) + "-sample.sqlite";
  if (std::filesystem::exists(file)) return file;
  const std::string partial = file + ".partial";
  std::filesystem::remove(partial);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-make-sample");
    db.setDatabaseName(QString::fromStdString(partial));
    if (!db.open()) throw std::runtime_error("Cannot create " + partial);
    const sample::SizeProfile large = sample::ProfileOf(sample::SampleSize::Large);
    sample::MakeSample(db, sample::WithCustomers(large, large.customers * times), 1);
    db.close();
  }
  QSqlDatabase::removeDatabase("bench-make-sample");
  std::filesystem::rename(partial, file);
  return file;
}

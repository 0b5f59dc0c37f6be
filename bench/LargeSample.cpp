/*
 * Builds the sample under a temporary name and renames it once complete, so a file under the final
 * name comes from a finished build. Later calls return that file if it passes the index check;
 * otherwise a new one replaces it. Both functions hold their connection in an inner block, because
 * Qt wants its handles gone before removeDatabase.
 */
#include "LargeSample.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>
#include <stdexcept>

#include "sample/SampleDatabase.h"
#include "sample/Schema.h"
#include "sample/SizeProfile.h"

namespace {
// Whether the sample kept from an earlier run has every index of the schema: one made before an
// index was added is made again, so that each run measures the database the schema makes.
bool HasEveryIndex(const std::string& file) {
  bool every = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-check-sample");
    db.setDatabaseName(QString::fromStdString(file));
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    if (!db.open()) throw std::runtime_error("Cannot open " + file);
    for (const sample::Index& index : sample::Indexes()) {
      QSqlQuery query(db);
      query.prepare("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?");
      query.addBindValue(index.name);
      // A query that fails counts as a missing index, and after the first miss no further query
      // runs.
      every = every && query.exec() && query.next();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase("bench-check-sample");
  return every;
}
}  // namespace

std::string LargeSample(int times) {
  // The multiplier is part of the name, so sizes don't overwrite each other: 1 gives
  // large-sample.sqlite, 3 gives large3-sample.sqlite.
  std::string file = QCoreApplication::applicationDirPath().toStdString() + "/large" +
                     (times > 1 ? std::to_string(times) : std::string()) + "-sample.sqlite";
  if (std::filesystem::exists(file) && HasEveryIndex(file)) return file;
  const std::string partial = file + ".partial";
  // An interrupted run may have left a partial file; with none there, this does nothing.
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

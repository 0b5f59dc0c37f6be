#include "TinyHost.h"

#include <QSqlDatabase>
#include <stdexcept>

#include "app/Demo.h"
#include "sample/SampleDatabase.h"

THostOptions TinyHostOptions(const QTemporaryDir& dir) {
  const std::string file = dir.path().toStdString() + "/tiny.sqlite";
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tiny-setup");
    db.setDatabaseName(QString::fromStdString(file));
    if (!db.open()) throw std::runtime_error("cannot create " + file);
    sample::MakeSample(db, sample::SampleSize::Tiny, 7);
    db.close();
  }
  QSqlDatabase::removeDatabase("tiny-setup");
  THostOptions options;
  options.db = "sqlite:" + file;
  options.reports = dir.path().toStdString() + "/reports";
  InstallShippedReports(options.reports);
  options.branch = "0001";
  options.user = "bench";
  return options;
}

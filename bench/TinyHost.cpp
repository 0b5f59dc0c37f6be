#include "TinyHost.h"

#include <QSqlDatabase>
#include <stdexcept>

#include "PlainWindow.h"
#include "app/Demo.h"
#include "app/Host.h"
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

void ShowHostWindows(THost& host) {
  host.Window().show();
  host.Window().activateWindow();
  Settle();
  host.Window().ShowSession();
  Settle();
}

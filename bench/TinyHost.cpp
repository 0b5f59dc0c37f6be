/*
 * Prepares and drives a host for screen benchmarks: it fills an SQLite file in the caller's
 * folder, installs the shipped reports beside it and returns options that name both. The window
 * functions then work on a host built by the caller. The folder must last as long as the host uses
 * it, since the options hold only paths into it.
 */
#include "TinyHost.h"

#include <QSqlDatabase>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "PlainWindow.h"
#include "app/Demo.h"
#include "app/Host.h"
#include "app/ScriptRunner.h"
#include "sample/SampleDatabase.h"

THostOptions TinyHostOptions(const QTemporaryDir& dir) {
  const std::string file = dir.path().toStdString() + "/tiny.sqlite";
  {
    // The inner block destroys this handle before removeDatabase, since Qt wants no handle left on
    // a connection that is being removed.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tiny-setup");
    db.setDatabaseName(QString::fromStdString(file));
    if (!db.open()) throw std::runtime_error("cannot create " + file);
    sample::MakeSample(db, sample::SampleSize::Tiny, 7);
    db.close();
  }
  QSqlDatabase::removeDatabase("tiny-setup");
  return HostOptionsOn("sqlite:" + file, dir);
}

THostOptions HostOptionsOn(const std::string& db, const QTemporaryDir& dir) {
  THostOptions options;
  options.db = db;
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

void Play(THost& host, const std::string& steps) {
  TScriptRunner runner(host.Window());
  std::ostringstream failure;
  if (runner.RunText(steps, "benchmark", failure) != 0) {
    std::cerr << failure.str();
    std::exit(1);
  }
}

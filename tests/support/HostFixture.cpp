/*
 * Runs the real host inside a test: SetUp prepares private folders and the options, StartHost
 * creates and shows the window, and TearDown destroys it. Window and Loader dereference host_, so
 * whatever uses them, Play and the screen methods included, must wait for StartHost. The tiny
 * database is shared by the whole program, while settings and reports belong to each test.
 */
#include "HostFixture.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QTest>

#include "MessageCatcher.h"
#include "app/Demo.h"
#include "app/ScriptRunner.h"
#include "sample/SampleDatabase.h"

namespace {
// One tiny database for the whole test program: the host only reads it.
std::string TinyDatabase() {
  static QTemporaryDir dir;
  // The initialiser runs once, at the first call. dir is declared before it and so outlives path.
  static const std::string path = [] {
    std::string file = dir.path().toStdString() + "/tiny.sqlite";
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-tiny-setup");
      db.setDatabaseName(QString::fromStdString(file));
      if (!db.open()) throw std::runtime_error("cannot create " + file);
      sample::MakeSample(db, sample::SampleSize::Tiny, 7);
      db.close();
    }
    QSqlDatabase::removeDatabase("test-tiny-setup");
    return file;
  }();
  return path;
}
}  // namespace

void HostFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  // Each test starts with what a new user has: no window places, no export folders.
  for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    const QString path = dir_.path() + "/" + folder;
    QDir().mkpath(path);
    qputenv(folder, QFile::encodeName(path));
  }
  options_.db = "sqlite:" + TinyDatabase();
  options_.reports = dir_.path().toStdString() + "/reports";
  InstallShippedReports(options_.reports);
  options_.branch = "0001";
  options_.user = "tester";
}

void HostFixture::StartHost() {
  host_ = std::make_unique<THost>(options_, QCoreApplication::applicationDirPath().toStdString());
  Window().show();
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  Window().ShowSession();
  Settle();
}

void HostFixture::TearDown() {
  // A message shown while the host closes would wait for a person; it is closed and reported.
  MessageCatcher late;
  // Does nothing when the test never started the host.
  host_.reset();
  Settle();
  for (const std::string& text : late.texts) ADD_FAILURE() << "message while closing: " << text;
}

void Settle() {
  QEventLoop loop;
  // At least four passes are made, as an idle one ends the loop only from i = 3; the limit of 50
  // stops a window that keeps producing events from holding the test forever.
  for (int i = 0; i < 50; ++i) {
    QCoreApplication::sendPostedEvents();
    if (!loop.processEvents(QEventLoop::AllEvents) && i > 2) break;
  }
}

::testing::AssertionResult HostFixture::Play(const std::string& script) {
  TScriptRunner runner(Window());
  std::ostringstream report;
  if (runner.RunText(script, "script", report) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report.str();
}

TForm* HostFixture::ScreenForm() {
  // The package must be loaded before its variables can be looked up, so the order of the two
  // checks matters. Null means that the screen is not open.
  if (!Loader().IsLoaded(kPackage) || !PackageVariable<bool>("boIdCriado")) return nullptr;
  return PackageVariable<TForm*>("frmConsumoServ");
}

TComponent* HostFixture::ScreenComponent(const char* name) {
  TForm* form = ScreenForm();
  if (!form) {
    ADD_FAILURE() << "the screen is not open";
    return nullptr;
  }
  TComponent* component = form->FindComponent(name);
  if (!component) ADD_FAILURE() << "the screen has no component " << name;
  return component;
}

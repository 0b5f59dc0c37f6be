// The test programs' entry: one application object on the offscreen platform for every test, with
// a home and settings folders of the program's own, so that no test reads or writes the settings
// of the person who runs it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
void UsePrivateHome(const QTemporaryDir& home) {
  const struct {
    const char* variable;
    const char* folder;
  } folders[] = {{"HOME", ""},
                 {"XDG_CONFIG_HOME", "/config"},
                 {"XDG_DATA_HOME", "/data"},
                 {"XDG_CACHE_HOME", "/cache"},
                 {"XDG_RUNTIME_DIR", "/runtime"}};
  for (const auto& f : folders) {
    const QString path = home.path() + f.folder;
    QDir().mkpath(path);
    qputenv(f.variable, QFile::encodeName(path));
  }
  QFile::setPermissions(home.path() + "/runtime",
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
}  // namespace

int main(int argc, char** argv) {
  // An offscreen platform given with its options (the screen's size) stays as given.
  if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  UsePrivateHome(home);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

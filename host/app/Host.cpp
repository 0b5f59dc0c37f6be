#include "app/Host.h"

#include <QApplication>
#include <QSqlDatabase>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Demo.h"
#include "app/ScriptRunner.h"
#include "ger/Session.h"
#include "rtl/Exceptions.h"
#include "sample/SampleDatabase.h"

namespace {
TSqlDialect ParseDialect(const std::string& name) {
  if (name == "default") return TSqlDialect::Default;
  if (name == "oracle") return TSqlDialect::Oracle;
  if (name == "mssql") return TSqlDialect::MSSQL;
  if (name == "interbase") return TSqlDialect::InterBase;
  throw std::invalid_argument("Unknown dialect " + name + " (default, oracle, mssql or interbase)");
}

sample::SampleSize ParseSize(const std::string& name) {
  if (name == "tiny") return sample::SampleSize::Tiny;
  if (name == "demo") return sample::SampleSize::Demo;
  if (name == "large") return sample::SampleSize::Large;
  throw std::invalid_argument("Unknown sample size " + name + " (tiny, demo or large)");
}

int MakeSampleDatabase(const THostOptions& options) {
  const TDbLocation location = TDbLocation::Parse(options.db);
  if (location.engine != TDbEngine::SQLite) {
    throw std::invalid_argument("Sample databases are made on SQLite files (sqlite:PATH)");
  }
  if (std::filesystem::exists(location.path)) {
    throw std::invalid_argument("The file " + location.path +
                                " exists already; nothing was changed");
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "backoffice-make-sample");
    db.setDatabaseName(QString::fromStdString(location.path));
    if (!db.open()) throw std::runtime_error("Cannot create " + location.path);
    sample::MakeSample(db, ParseSize(options.sampleSize), options.seed);
    db.close();
  }
  QSqlDatabase::removeDatabase("backoffice-make-sample");
  return 0;
}
}  // namespace

THost::THost(const THostOptions& options, const std::string& packageDirectory)
    : application_(std::make_unique<TApplication>()) {
  if (options.db.empty()) throw std::invalid_argument("No database: give --db URL or --demo");
  if (options.reports.empty())
    throw std::invalid_argument("No report directory: give --reports DIR");
  if (!std::filesystem::is_directory(options.reports)) {
    throw std::invalid_argument("The report directory " + options.reports + " does not exist");
  }
  const TDbLocation location = TDbLocation::Parse(options.db);
  data_ = new TdtmDBGeral(application_.get());
  data_->Connect(location, ReadPassword(options));
  if (!options.dialect.empty()) data_->ForceDialect(ParseDialect(options.dialect));
  THostSession& session = Session();
  session.user = AnsiString::FromUtf8(
      options.user.empty() ? (std::getenv("USER") ? std::getenv("USER") : "") : options.user);
  session.branch = AnsiString::FromUtf8(options.branch);
  session.fixedBranch = options.fixedBranch;
  session.database = AnsiString::FromUtf8(location.Describe());
  session.reportDirectory = AnsiString::FromUtf8(options.reports);
  loader_ = std::make_unique<TPackageLoader>(packageDirectory);
  window_ = std::make_unique<TMainWindow>(*loader_);
}

THost::~THost() {
  window_.reset();
  loader_.reset();
  application_.reset();
}

int RunHost(int argc, char** argv) {
  QApplication qt(argc, argv);
  QCoreApplication::setApplicationName("backoffice");
  std::vector<std::string> args;
  for (const QString& a : QCoreApplication::arguments().mid(1)) args.push_back(a.toStdString());
  try {
    THostOptions options = ParseOptions(args);
    if (options.help) {
      std::cout << kUsage;
      return 0;
    }
    ApplySettingsFile(options, DefaultSettingsFile());
    if (options.makeSample) return MakeSampleDatabase(options);
    if (options.demo) SetUpDemo(options);
    THost host(options, QCoreApplication::applicationDirPath().toStdString());
    TMainWindow& window = host.Window();
    window.show();
    window.activateWindow();
    window.ShowSession();
    if (!options.script.empty()) {
      TScriptRunner runner(window);
      return runner.RunFile(options.script, std::cerr);
    }
    return QApplication::exec();
  } catch (const Exception& e) {
    std::cerr << "backoffice: " << e.Message().ToUtf8() << "\n";
  } catch (const std::invalid_argument& e) {
    std::cerr << "backoffice: " << e.what() << "\n" << kUsage;
  } catch (const std::exception& e) {
    std::cerr << "backoffice: " << e.what() << "\n";
  }
  return 2;
}

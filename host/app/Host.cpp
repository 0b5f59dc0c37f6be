#include "app/Host.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Demo.h"
#include "app/SampleMaker.h"
#include "app/ScriptRunner.h"
#include "ger/Session.h"
#include "rtl/Exceptions.h"

namespace {
TSqlDialect ParseDialect(const std::string& name) {
  if (name == "default") return TSqlDialect::Default;
  if (name == "oracle") return TSqlDialect::Oracle;
  if (name == "mssql") return TSqlDialect::MSSQL;
  if (name == "interbase") return TSqlDialect::InterBase;
  throw std::invalid_argument("Unknown dialect " + name + " (default, oracle, mssql or interbase)");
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
  SetQueryTimeout(options.queryTimeout);
  data_->Connect(location, ReadPassword(options));
  if (!options.dialect.empty()) data_->ForceDialect(ParseDialect(options.dialect));
  THostSession& session = Session();
  const char* loginName = std::getenv("USER");
  session.user = AnsiString::FromUtf8(options.user.empty() && loginName ? loginName : options.user);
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

namespace {
// Making a sample and printing the usage open no window, so they run without a display.
bool NeedsWindows(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--make-sample" || arg == "--help" || arg == "-h") return false;
  }
  return true;
}
}  // namespace

int RunHost(int argc, char** argv) {
  const std::unique_ptr<QCoreApplication> qt =
      NeedsWindows(argc, argv) ? std::make_unique<QApplication>(argc, argv)
                               : std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName("backoffice");
  std::vector<std::string> args;
  for (const QString& a : QCoreApplication::arguments().mid(1)) args.push_back(a.toStdString());
  try {
    THostOptions options = ParseOptions(args);
    if (options.help) {
      std::cout << kUsage;
      return 0;
    }
    // The sample is made through the account the command line names, never the host's own.
    if (options.makeSample) {
      if (options.db.empty()) throw std::invalid_argument("--make-sample needs --db URL");
      return MakeSampleDatabase(options);
    }
    ApplySettingsFile(options, DefaultSettingsFile());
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

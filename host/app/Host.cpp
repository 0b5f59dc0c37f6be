#include "app/Host.h"

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/ConnectionWindow.h"
#include "app/Demo.h"
#include "app/SampleMaker.h"
#include "app/ScriptRunner.h"
#include "app/ToolkitMessages.h"
#include "app/UnattendedExport.h"
#include "db/EngineShutdown.h"
#include "ger/Session.h"
#include "icon/ProductIcon.h"
#include "rtl/Clock.h"
#include "rtl/Exceptions.h"
#include "rtl/Win1252.h"
#include "vcl/AccessibleNames.h"
#include "vcl/FocusMarkStyle.h"
#include "vcl/Language.h"
#include "vcl/UserSettings.h"

namespace {
// The login name of the account the program runs as. $USER is only a hint that any caller may set,
// so the account database decides; $USER serves where the account has no entry there.
std::string LoginName() {
  if (const passwd* account = getpwuid(geteuid()); account && account->pw_name) {
    return account->pw_name;
  }
  const char* user = std::getenv("USER");
  return user ? user : "";
}

TSqlDialect ParseDialect(const std::string& name) {
  if (name == "default") return TSqlDialect::Default;
  if (name == "oracle") return TSqlDialect::Oracle;
  if (name == "mssql") return TSqlDialect::MSSQL;
  if (name == "interbase") return TSqlDialect::InterBase;
  if (name == "postgresql") return TSqlDialect::PostgreSQL;
  throw std::invalid_argument("Dialeto desconhecido: " + name +
                              " (default, oracle, mssql, interbase ou postgresql)");
}

// A setting as the session's 8-bit text. One that the code page cannot hold is refused: written
// with '?' it would name another branch or folder.
AnsiString SessionText(const std::string& value, const char* option) {
  std::string bytes;
  if (!Win1252::FromUtf8Exactly(value, bytes)) {
    throw std::invalid_argument(std::string(option) + " " + value +
                                " tem caracteres fora do código de página Windows-1252.");
  }
  return AnsiString(std::move(bytes));
}
}  // namespace

THost::THost(const THostOptions& options, const std::string& packageDirectory, TStartPart* reached)
    : application_(std::make_unique<TApplication>()) {
  TStartPart ignoredPart = TStartPart::spDatabase;
  TStartPart& part = reached ? *reached : ignoredPart;
  part = TStartPart::spDatabase;
  if (options.db.empty()) {
    throw std::invalid_argument("Nenhum banco de dados: informe --db ENDEREÇO ou --demo");
  }
  part = TStartPart::spReports;
  if (options.reports.empty())
    throw std::invalid_argument("Nenhum diretório de relatórios: informe --reports PASTA");
  // A folder that is there but cannot be read (a file in its place, permissions that keep it
  // closed) still starts: each report button then says why.
  std::error_code ignored;
  if (std::filesystem::status(options.reports, ignored).type() ==
      std::filesystem::file_type::not_found) {
    throw std::invalid_argument("O diretório de relatórios " + options.reports + " não existe.");
  }
  part = TStartPart::spDatabase;
  const TDbLocation location = DatabaseLocation(options);
  data_ = new TdtmDBGeral(application_.get());
  SetQueryTimeout(options.queryTimeout);
  data_->Connect(location, ReadPassword(options));
  if (!options.dialect.empty()) data_->ForceDialect(ParseDialect(options.dialect));
  THostSession& session = Session();
  session.user = AnsiString::FromUtf8(options.user.empty() ? LoginName() : options.user);
  part = TStartPart::spBranch;
  session.branch = SessionText(options.branch, "--branch");
  session.fixedBranch = options.fixedBranch;
  session.database = AnsiString::FromUtf8(location.Describe());
  session.engine = EngineName(location.engine);
  session.databaseName =
      AnsiString::FromUtf8(std::filesystem::path(location.path).filename().string());
  part = TStartPart::spReports;
  session.reportDirectory = SessionText(options.reports, "--reports");
  part = TStartPart::spBranch;
  // The person works in the fixed branch alone: one that the database does not have would leave
  // every screen locked on a code that names nothing.
  if (session.fixedBranch && !FindSessionBranch()) {
    throw EDatabaseError("A filial fixa '" + session.branch +
                         AnsiString::FromUtf8("' não está cadastrada no banco de dados ") +
                         session.database + ".");
  }
  TDateTime today = TDateTime::Null();
  TryStrToDate(AnsiString(options.today), today);
  FixToday(today);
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

// Whether the command line holds the option, read before the toolkit takes its own.
bool Given(int argc, char** argv, const char* option) {
  return std::find_if(argv + 1, argv + argc, [option](const char* arg) {
           return std::string(arg) == option;
         }) != argv + argc;
}

// A person sees the windows: a window system that shows them, and no scripted session, which
// runs unattended.
bool Interactive(const std::vector<std::string>& args) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") return false;
  return std::find(args.begin(), args.end(), "--script") == args.end();
}

std::string MessageOf(const std::exception& e) {
  if (const auto* platform = dynamic_cast<const Exception*>(&e))
    return platform->Message().ToUtf8();
  return e.what();
}

// Why the start failed, on the terminal, and in a message box when a person sees the screen.
void ReportStartupError(const std::string& message, bool withUsage, bool interactive) {
  std::cerr << "backoffice: " << message << "\n";
  if (withUsage) std::cerr << kUsage;
  if (!interactive) return;
  QMessageBox box(QMessageBox::Critical, "Backoffice", QString::fromStdString(message),
                  QMessageBox::Ok);
  box.setObjectName("appStartupError");
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

// The options less a password file that cannot be read, so that the password typed in the
// connection window, or none, serves in its place.
THostOptions WithoutFailingPasswordFile(THostOptions options) {
  try {
    ReadPassword(options);
  } catch (const std::exception&) {
    options.passwordFile.clear();
  }
  return options;
}

std::unique_ptr<THost> StartHost(THostOptions options, const std::string& packageDirectory,
                                 TStartPart* reached = nullptr) {
  if (options.demo) SetUpDemo(options);
  return std::make_unique<THost>(options, packageDirectory, reached);
}
}  // namespace

std::unique_ptr<THost> ConnectThroughWindow(const THostOptions& given,
                                            const std::string& packageDirectory, bool offerGiven) {
  TConnectionWindow window;
  if (offerGiven) window.Offer(given);
  while (window.exec() == QDialog::Accepted) {
    THostOptions options = given;
    window.Apply(options);
    TStartPart failedOn = TStartPart::spDatabase;
    try {
      std::unique_ptr<THost> host = StartHost(options, packageDirectory, &failedOn);
      window.Remember();
      return host;
    } catch (const std::exception& e) {
      ReportStartupError(MessageOf(e), false, true);
      window.FocusFieldOf(failedOn);
    }
  }
  return nullptr;
}

int RunHost(int argc, char** argv) {
  // Declared first, so it goes last: after the host has closed its connections.
  const TDatabaseEnginesScope engines;
  // An export shows no window to anyone, so it needs no display, whatever the session has; an
  // explicit -platform still wins.
  const bool exporting = Given(argc, argv, "--export");
  if (exporting) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Runs that nobody watches (exports, scripted sessions) write only their own messages.
  TToolkitMessages toolkitMessages(exporting || Given(argc, argv, "--script"));
  const std::unique_ptr<QCoreApplication> qt = NeedsWindows(argc, argv)
                                                   ? std::make_unique<QApplication>(argc, argv)
                                                   : std::make_unique<QCoreApplication>(argc, argv);
  toolkitMessages.Started();
  QCoreApplication::setApplicationName("backoffice");
  std::vector<std::string> args;
  for (const QString& a : QCoreApplication::arguments().mid(1)) args.push_back(a.toStdString());
  const bool interactive = Interactive(args);
  try {
    THostOptions options = ParseOptions(args);
    if (options.help) {
      std::cout << kUsage;
      return 0;
    }
    // The sample is made through the account the command line names, never the host's own.
    if (options.makeSample) {
      if (options.db.empty()) {
        throw std::invalid_argument("--make-sample precisa de --db ENDEREÇO");
      }
      return MakeSampleDatabase(options);
    }
    // A database that the command line names is the caller's to mend; one from the settings file
    // a person started from the desktop mends in the connection window.
    const bool databaseGiven = !options.db.empty() || options.demo;
    ApplySettingsFile(options, DefaultSettingsFile());
    CheckUserSettingsFile();
    // The connection window speaks the product's language, marks its focus and names its fields
    // for assistive technology as the screens do; every window carries the product's icon.
    TLanguage language;
    TFocusMarkStyle::Install();
    TAccessibleNames::Install();
    QApplication::setWindowIcon(ProductIcon());
    const std::string packageDirectory = QCoreApplication::applicationDirPath().toStdString();
    // Without a database a person chooses one; a scripted or unseen run cannot.
    const bool choose = options.db.empty() && !options.demo && interactive;
    // Declared before the host, whose windows write their places as they close.
    std::optional<TUnseenRunSettings> unseen;
    if (!options.exportFile.empty()) unseen.emplace();
    // An export runs unattended: what fails ends it, as in a scripted run.
    const bool mendable = interactive && !databaseGiven && options.exportFile.empty();
    std::unique_ptr<THost> host;
    if (choose) {
      host = ConnectThroughWindow(options, packageDirectory);
    } else if (!mendable) {
      host = StartHost(options, packageDirectory);
    } else {
      try {
        host = StartHost(options, packageDirectory);
      } catch (const std::exception& e) {
        ReportStartupError(MessageOf(e), false, true);
        host = ConnectThroughWindow(WithoutFailingPasswordFile(options), packageDirectory, true);
      }
    }
    if (!host) return 0;
    TMainWindow& window = host->Window();
    window.show();
    window.activateWindow();
    window.ShowSession();
    if (!options.script.empty()) {
      TScriptRunner runner(window);
      return runner.RunFile(options.script, std::cerr);
    }
    if (!options.exportFile.empty()) {
      return RunExport(window, options, std::cerr, isatty(STDERR_FILENO) == 1);
    }
    return QApplication::exec();
  } catch (const std::invalid_argument& e) {
    ReportStartupError(e.what(), true, interactive);
  } catch (const std::exception& e) {
    ReportStartupError(MessageOf(e), false, interactive);
  }
  return 2;
}

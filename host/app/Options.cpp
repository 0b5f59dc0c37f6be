#include "app/Options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

const char* const kUsage =
    "Usage: backoffice [options]\n"
    "  --db URL           the database: sqlite:PATH, postgresql://USER@HOST:PORT/DB,\n"
    "                     firebird:[USER@]PATH (embedded) or firebird://[USER@]HOST[:PORT]/PATH\n"
    "  --reports DIR      the report directory\n"
    "  --branch CODE      the current branch\n"
    "  --fixed-branch     the user works in the current branch only\n"
    "  --user NAME        the user's name\n"
    "  --dialect NAME     force the SQL dialect: default, oracle, mssql or interbase\n"
    "  --password-file F  read the database password from F (only its owner may read it);\n"
    "                     BACKOFFICE_DB_PASSWORD serves too\n"
    "  --query-timeout S  stop a statement that runs longer than S seconds (off by default)\n"
    "  --demo             run on the demo database and reports (created once)\n"
    "  --script FILE      play a scripted session and exit with its result\n"
    "  --make-sample      create a sample database at --db ([--size tiny|demo|large] [--seed N]);\n"
    "                     --db names an account that may write, with its password as above\n"
    "  --reader NAME      with --make-sample: let the account NAME read the sample and nothing\n"
    "                     more (PostgreSQL: a login role, created when missing; Firebird: a user)\n"
    "  -platform NAME     the window system (offscreen, xcb, ...)\n"
    "  --help             this text\n";

THostOptions ParseOptions(const std::vector<std::string>& args) {
  THostOptions o;
  auto value = [&](std::size_t& i) -> std::string {
    if (i + 1 >= args.size())
      throw std::invalid_argument("The option " + args[i] + " needs a value");
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--db")
      o.db = value(i);
    else if (a == "--reports")
      o.reports = value(i);
    else if (a == "--branch")
      o.branch = value(i);
    else if (a == "--fixed-branch")
      o.fixedBranch = true;
    else if (a == "--user")
      o.user = value(i);
    else if (a == "--dialect")
      o.dialect = value(i);
    else if (a == "--password-file")
      o.passwordFile = value(i);
    else if (a == "--demo")
      o.demo = true;
    else if (a == "--script")
      o.script = value(i);
    else if (a == "--make-sample")
      o.makeSample = true;
    else if (a == "--size")
      o.sampleSize = value(i);
    else if (a == "--reader")
      o.reader = value(i);
    else if (a == "--query-timeout") {
      const std::string s = value(i);
      char* end = nullptr;
      const long seconds = std::strtol(s.c_str(), &end, 10);
      if (s.empty() || *end || seconds < 0 || seconds > 86400) {
        throw std::invalid_argument("The query timeout " + s +
                                    " is not a number of seconds from 0 to 86400");
      }
      o.queryTimeout = static_cast<int>(seconds);
    } else if (a == "--seed") {
      const std::string s = value(i);
      char* end = nullptr;
      const unsigned long seed = std::strtoul(s.c_str(), &end, 10);
      if (s.empty() || *end) throw std::invalid_argument("The seed " + s + " is not a number");
      o.seed = static_cast<unsigned>(seed);
    } else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "-platform")  // the window system's own option, read by the toolkit already
      value(i);
    else
      throw std::invalid_argument("Unknown option " + a);
  }
  return o;
}

std::string DefaultSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
         "/backoffice/backoffice.ini";
}

void ApplySettingsFile(THostOptions& o, const std::string& file) {
  std::ifstream probe(file);
  if (!probe) return;
  QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
  auto fill = [&](std::string& target, const char* key) {
    if (target.empty()) target = settings.value(key).toString().toStdString();
  };
  fill(o.db, "database");
  fill(o.reports, "reports");
  fill(o.branch, "branch");
  fill(o.user, "user");
  fill(o.dialect, "dialect");
  fill(o.passwordFile, "passwordFile");
  if (!o.fixedBranch) o.fixedBranch = settings.value("fixedBranch", false).toBool();
}

namespace {
// Closes the file on every way out.
class TOpenFile {
 public:
  explicit TOpenFile(int descriptor) : descriptor_(descriptor) {}
  ~TOpenFile() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  int Get() const { return descriptor_; }

 private:
  int descriptor_;
};
}  // namespace

std::string ReadPassword(const THostOptions& o) {
  if (const char* env = std::getenv("BACKOFFICE_DB_PASSWORD")) return env;
  if (o.passwordFile.empty()) return {};
  const std::string& name = o.passwordFile;
  // Opening does not wait: a FIFO would otherwise hold the start until something writes to it.
  const TOpenFile file(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (file.Get() < 0 || fstat(file.Get(), &info) != 0) {
    throw std::runtime_error("The password file " + name +
                             " cannot be read: " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    throw std::runtime_error("The password file " + name + " is not a regular file");
  }
  if (info.st_mode & (S_IRWXG | S_IRWXO)) {
    throw std::runtime_error("The password file " + name +
                             " may be read by others; allow its owner alone (chmod 600)");
  }
  std::string text;
  char buffer[512];
  ssize_t got = 0;
  while (text.find('\n') == std::string::npos &&
         (got = read(file.Get(), buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  if (got < 0) {
    throw std::runtime_error("The password file " + name +
                             " cannot be read: " + std::strerror(errno));
  }
  std::string password = text.substr(0, text.find('\n'));
  if (password.empty()) {
    throw std::runtime_error("The password file " + name +
                             " holds no password; write it on the file's first line");
  }
  return password;
}

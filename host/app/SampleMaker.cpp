/*
 * Makes a sample database in the place the options name, and undoes the file or Firebird database
 * it created when a later step fails. The location, driver and password are settled first; a local
 * file must not exist yet, and a Firebird database is created before Qt connects to it. Fill then
 * opens the connection, has the account's privileges checked and writes the sample. The connection
 * name is removed on both success and failure.
 */
#include "app/SampleMaker.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "db/Connection.h"
#include "rtl/ThreadCLocale.h"
#include "sample/FirebirdDatabase.h"
#include "sample/SampleDatabase.h"
#include "sample/SizeProfile.h"

namespace {
constexpr const char* kConnectionName = "backoffice-make-sample";

sample::SampleSize ParseSize(const std::string& name) {
  if (name == "tiny") return sample::SampleSize::Tiny;
  if (name == "demo") return sample::SampleSize::Demo;
  if (name == "large") return sample::SampleSize::Large;
  throw std::invalid_argument("Tamanho de amostra desconhecido: " + name +
                              " (tiny, demo ou large)");
}

// The driver of an engine that sample databases are made on.
const char* SampleDriver(TDbEngine engine) {
  if (engine == TDbEngine::ODBC || engine == TDbEngine::None)
    throw std::invalid_argument("Amostras são criadas em SQLite, PostgreSQL ou Firebird.");
  return DriverName(engine);
}

// A file that the maker creates and that goes again when making the sample fails.
class TNewFile {
 public:
  // An empty path turns the guard off, for a database that is no local file. For an existing file
  // the constructor throws, so the destructor never runs and that file stays.
  explicit TNewFile(std::string path) : path_(std::move(path)) {
    if (!path_.empty() && std::filesystem::exists(path_)) {
      throw std::invalid_argument("O arquivo " + path_ + " já existe; nada foi alterado.");
    }
  }
  ~TNewFile() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor, which
    // may be running while another exception is on its way.
    if (!kept_ && !path_.empty()) std::filesystem::remove(path_, ignored);
  }
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

// Refuses, before anything is written, an account that lacks a privilege that the sample needs.
void RequirePrivileges(QSqlDatabase& db, const TDbLocation& location, const std::string& reader) {
  std::string lacking;
  // A reader's account asks for more than the tables do, so the check is told whether one was
  // named.
  switch (sample::MissingPrivilege(db, !reader.empty())) {
    case sample::Privilege::None:
      return;
    case sample::Privilege::CreateInSchema:
      lacking = "o privilégio CREATE no esquema public, onde as tabelas da amostra ficam";
      break;
    case sample::Privilege::Superuser:
      lacking = "o atributo SUPERUSER, que --reader " + reader +
                " pede para criar a conta de leitura e tirar de PUBLIC pg_terminate_backend e "
                "pg_cancel_backend";
      break;
  }
  throw std::runtime_error("Não foi possível criar a amostra em " + location.Describe() +
                           ": a conta não tem " + lacking + "; nada foi gravado.");
}

void Fill(QSqlDatabase& db, const TDbLocation& location, const std::string& password,
          const THostOptions& options) {
  db.setDatabaseName(QString::fromStdString(location.path));
  // An empty text or a port of 0 means that the setting was not given; it is left unset for the
  // driver to decide.
  if (!location.host.empty()) db.setHostName(QString::fromStdString(location.EngineHost()));
  if (location.port) db.setPort(location.port);
  if (!location.user.empty()) db.setUserName(QString::fromStdString(location.user));
  if (!password.empty()) db.setPassword(QString::fromStdString(password));
  if (location.engine == TDbEngine::PostgreSQL) {
    db.setConnectOptions(QString::fromStdString(PostgreSqlOptions(location)));
  }
  if (!db.open()) {
    throw std::runtime_error("Não foi possível abrir " + location.Describe() + ": " +
                             db.lastError().text().toStdString());
  }
  // An unknown size name throws here, with the connection open but no sample data written; the
  // caller then undoes what it created.
  sample::SizeProfile profile = sample::ProfileOf(ParseSize(options.sampleSize));
  if (options.customers) profile = sample::WithCustomers(profile, options.customers);
  RequirePrivileges(db, location, options.reader);
  sample::MakeSample(db, profile, options.seed, QString::fromStdString(options.reader));
  db.close();
}
}  // namespace

int MakeSampleDatabase(const THostOptions& options) {
  const TDbLocation location = DatabaseLocation(options);
  // The Firebird client reads its configuration in the C locale's letter cases, as the host's
  // connections open (ThreadCLocale.h).
  std::optional<TThreadCLocale> asciiLetters;
  if (location.engine == TDbEngine::Firebird) asciiLetters.emplace(LC_CTYPE_MASK);
  const char* driver = SampleDriver(location.engine);
  const std::string password = ReadPassword(options);
  // True for a database file on this machine, such as SQLite or Firebird without a host. Only then
  // does the guard get a path to watch.
  const bool local = location.engine != TDbEngine::PostgreSQL && location.host.empty();
  TNewFile file(local ? location.path : std::string());
  const std::string target =
      location.host.empty() ? location.path : location.EngineHost() + ":" + location.path;
  if (location.engine == TDbEngine::Firebird) {
    sample::CreateFirebirdDatabase(target, location.user, password);
  }
  try {
    // db must live no longer than this block: Qt wants no QSqlDatabase object left on a connection
    // when removeDatabase is called, here or in the handler.
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, kConnectionName);
    Fill(db, location, password, options);
  } catch (...) {
    QSqlDatabase::removeDatabase(kConnectionName);
    // A server's file is not ours to remove: the server drops the database it made.
    if (location.engine == TDbEngine::Firebird && !local) {
      sample::DropFirebirdDatabase(target, location.user, password);
    }
    throw;
  }
  QSqlDatabase::removeDatabase(kConnectionName);
  // Until this call, leaving the function by an exception deletes the local file.
  file.Keep();
  return 0;
}

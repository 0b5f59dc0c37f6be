#include "db/Connection.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <atomic>
#include <cstdlib>
#include <future>

#include "db/AccountPowers.h"
#include "db/BusyWait.h"
#include "db/DbThread.h"
#include "db/DriverHandle.h"
#include "db/EngineCancel.h"
#include "db/EngineClients.h"
#include "db/EngineReader.h"
#include "db/FirebirdWire.h"
#include "db/PostgreSqlLogin.h"
#include "db/RowChannel.h"
#include "db/SqliteGuard.h"
#include "db/SqliteRows.h"
#include "db/SqliteTextSearch.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"
#include "rtl/RegularFile.h"
#include "rtl/ThreadCLocale.h"
#include "vcl/Properties.h"

namespace {
std::atomic<int> queryTimeoutSeconds{0};

[[noreturn]] void Fail(const std::string& what) {
  throw EDatabaseError(AnsiString::FromUtf8(what));
}

std::string NextConnectionName() {
  static std::atomic<int> counter{0};
  return "backoffice-" + std::to_string(++counter);
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Where the rest of an address holds the '@' that ends a leading "USER@"; npos when it holds
// none. A path holds no user: an '@' after a '/' is part of it.
std::size_t UserEnd(const std::string& rest) {
  const std::size_t at = rest.find('@');
  if (at == std::string::npos || rest.substr(0, at).find('/') != std::string::npos) {
    return std::string::npos;
  }
  return at;
}

// Takes a leading "USER@" off the rest of an address.
std::string TakeUser(const std::string& rest, std::string& user) {
  const std::size_t at = UserEnd(rest);
  if (at == std::string::npos) return rest;
  user = rest.substr(0, at);
  return rest.substr(at + 1);
}

// Whether an address carries a password: USER:PASSWORD@ before its host (SCHEME://...) or its
// path (SCHEME:...). An SQLite address of the second form is a path, where ':' and '@' are
// letters of a name.
bool CarriesPassword(const std::string& url) {
  std::size_t start = url.find(':') + 1;
  if (url.compare(start, 2, "//") == 0) {
    start += 2;
  } else if (StartsWith(url, "sqlite:")) {
    return false;
  }
  const std::string authority = url.substr(start, url.find_first_of("/?", start) - start);
  const std::size_t at = authority.rfind('@');
  return at != std::string::npos && authority.find(':') < at;
}

// An address that is none of ours as a message shows it: without what comes before its host,
// where a password may be written.
std::string Shown(const std::string& url) {
  const std::size_t at = url.rfind('@');
  if (at == std::string::npos) return url;
  const std::size_t slashes = url.find("//");
  const std::size_t start = slashes < at ? slashes + 2 : 0;
  return url.substr(0, start) + "...@" + url.substr(at + 1);
}

// A connection attempt to PostgreSQL gives up after 10 seconds. Over TCP an idle connection is
// probed after 30 seconds, every 10 seconds, three times, and one whose sent data stays
// unacknowledged for 60 seconds is dropped: a server that went away shows as a lost connection
// instead of a wait with no end. On a Unix socket the kernel reports a server that ended at once,
// and only the connect timeout applies.
constexpr const char* kPostgreSqlOptions =
    "connect_timeout=10;keepalives=1;keepalives_idle=30;keepalives_interval=10;"
    "keepalives_count=3;tcp_user_timeout=60000";

// A value of the client library's options, quoted as it reads them.
std::string OptionValue(const std::string& value) {
  std::string quoted = "'";
  for (const char c : value) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// How a PostgreSQL connection is secured, as a failure to open it names it: the TLS mode and the
// authority asked for; nothing where the client library's default holds.
std::string TlsNote(const TDbLocation& location) {
  if (location.engine != TDbEngine::PostgreSQL) return {};
  const std::string mode = location.tls.ModeFor(location.host);
  if (mode.empty()) return {};
  const std::string& authority = location.tls.rootCert;
  return " com TLS " + mode + (authority.empty() ? "" : " e a autoridade " + authority);
}

// The Firebird client reads its configuration as it attaches, with the letter cases of the
// locale: under tr_TR it refuses a line of its own databases.conf. It reads it in the C locale's.
bool Open(QSqlDatabase& db, TDbEngine engine, const QString& user, const QString& password) {
  if (engine != TDbEngine::Firebird) return db.open(user, password);
  const TThreadCLocale asciiLetters(LC_CTYPE_MASK);
  return db.open(user, password);
}

// Opens the driver's connection and reads from it once: SQLite opens a file lazily, so a file
// that is no database, or one that another program holds locked, shows only at the first read.
// SQLite takes an empty file, and a device that reads as one (/dev/zero), for a database without
// tables; such a file is no database of the host's either.
// The password goes to the driver for this opening only: the toolkit keeps none. The cancel is
// attached as soon as there is a connection to stop (a PostgreSQL one as soon as its login has
// ended, before the driver's own first statements), so that the wait's deadline reaches all that
// follows the login.
void Connect(QSqlDatabase& db, const TDbLocation& location, const TSecretText& password,
             TEngineCancel& cancel) {
  bool opened = false;
  {
    const TPostgreSqlLoginWatch watch(
        [&cancel](PGconn* connection) { cancel.AttachPostgreSql(connection); });
    const std::string_view secret = password.View();
    opened = Open(db, location.engine, QString::fromStdString(location.user),
                  QString::fromUtf8(secret.data(), static_cast<qsizetype>(secret.size())));
  }
  // The PostgreSQL driver goes on past a failure of its own first statements, and then reports
  // its connection closed.
  if (!opened || !db.isOpen()) {
    cancel.Detach();
    Fail("Não foi possível abrir o banco de dados " + location.Describe() + TlsNote(location) +
         ": " +
         (opened ? std::string("a conexão terminou durante a abertura.")
                 : db.lastError().text().toStdString()));
  }
  cancel.Attach(location.engine, db.driver()->handle());
  try {
    if (location.engine == TDbEngine::SQLite) {
      sqlite3* const handle = DriverHandleAs<sqlite3*>(db.driver()->handle(), "sqlite3*");
      GuardSqliteConnection(handle);
      TRowSink sink;
      ReadSqliteRows(handle, "SELECT 1 FROM sqlite_master LIMIT 1", {}, 0, sink);
      if (sink.rows.RowCount() == 0) {
        Fail("o arquivo não é um banco de dados: não tem nenhuma tabela");
      }
      AddSqliteTextSearch(handle);
    } else if (location.engine == TDbEngine::Firebird && !location.host.empty() &&
               !FirebirdWireEncrypted(db.driver()->handle())) {
      Fail("A conexão com o banco de dados " + location.Describe() +
           " não é cifrada: o servidor Firebird precisa de WireCrypt = Required (ou Enabled) no "
           "seu firebird.conf.");
    }
  } catch (const EDatabaseError& e) {
    cancel.Detach();
    db.close();
    if (location.engine != TDbEngine::SQLite) throw;
    Fail("Não foi possível abrir o banco de dados " + location.Describe() + ": " +
         e.Message().ToUtf8());
  }
}

// The engine's client library, which the host and the toolkit's driver call, loaded on the first
// connection to that engine; one that cannot be loaded is named.
void LoadClientLibrary(TDbEngine engine) {
  TLibraryOnUse* client = engine == TDbEngine::PostgreSQL ? &PostgreSqlClient()
                          : engine == TDbEngine::Firebird ? &FirebirdClient()
                                                          : nullptr;
  if (!client) return;
  if (const std::string failure = client->Load(); !failure.empty()) Fail(failure);
}

// Opening a database gives up after this long, its login and its first statements together: the
// client library's connect timeout bounds a login to each of the server's addresses, and nothing
// bounds a server that stops answering once logged in.
constexpr int kOpenLimitMs = 20000;
}  // namespace

void SetQueryTimeout(int seconds) {
  queryTimeoutSeconds = seconds;
}

int QueryTimeout() {
  return queryTimeoutSeconds;
}

std::string PostgreSqlOptions(const TDbLocation& location) {
  std::string options = kPostgreSqlOptions;
  const std::string mode = location.tls.ModeFor(location.host);
  if (!mode.empty()) options += ";sslmode=" + mode;
  // The files; the mode is the one ModeFor gave.
  for (const char* name : TTlsSettings::Names()) {
    const std::string& value = location.tls.Get(name);
    if (value.empty() || &value == &location.tls.mode) continue;
    options += std::string(";") + name + "=" + OptionValue(value);
  }
  return options;
}

const char* EngineName(TDbEngine engine) {
  switch (engine) {
    case TDbEngine::SQLite:
      return "SQLite";
    case TDbEngine::PostgreSQL:
      return "PostgreSQL";
    case TDbEngine::Firebird:
      return "Firebird";
    case TDbEngine::ODBC:
      return "ODBC";
    case TDbEngine::None:
      break;
  }
  return "none";
}

const char* DriverName(TDbEngine engine) {
  switch (engine) {
    case TDbEngine::SQLite:
      return "QSQLITE";
    case TDbEngine::PostgreSQL:
      return "QPSQL";
    case TDbEngine::Firebird:
      return "QIBASE";
    case TDbEngine::ODBC:
      return "QODBC";
    case TDbEngine::None:
      break;
  }
  Fail("Nenhum banco de dados foi informado.");
}

TDbLocation TDbLocation::Parse(const std::string& url) {
  TDbLocation loc;
  if (CarriesPassword(url)) {
    Fail(
        "O endereço do banco de dados não aceita senha; use BACKOFFICE_DB_PASSWORD ou um "
        "arquivo de senha.");
  }
  if (StartsWith(url, "sqlite:")) {
    loc.engine = TDbEngine::SQLite;
    loc.path = url.substr(7);
  } else if (StartsWith(url, "firebird://")) {
    loc.engine = TDbEngine::Firebird;
    const std::string rest = TakeUser(url.substr(11), loc.user);
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos)
      Fail("O endereço Firebird " + url + " não indica o arquivo do banco.");
    loc.host = rest.substr(0, slash);
    loc.path = rest.substr(slash);
  } else if (StartsWith(url, "firebird:")) {
    loc.engine = TDbEngine::Firebird;
    loc.path = TakeUser(url.substr(9), loc.user);
  } else if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://")) {
    loc.engine = TDbEngine::PostgreSQL;
    std::string address = url.substr(url.find("//") + 2);
    const std::size_t question = address.find('?');
    if (question != std::string::npos) {
      loc.tls = TTlsSettings::FromQuery(address.substr(question + 1));
      address.resize(question);
    }
    const std::string rest = TakeUser(address, loc.user);
    // The database is after the last slash; a host may itself be a socket directory with slashes.
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string::npos || slash + 1 == rest.size()) {
      Fail("O endereço PostgreSQL " + url + " não indica o banco.");
    }
    loc.path = rest.substr(slash + 1);
    std::string hostPort = rest.substr(0, slash);
    const std::size_t colon = hostPort.rfind(':');
    if (colon != std::string::npos) {
      const std::string port = hostPort.substr(colon + 1);
      const std::optional<long long> number = ParseInteger(port, 1, 65535);
      if (!number) {
        Fail("A porta '" + port + "' do endereço PostgreSQL " + url +
             " não é um número de 1 a 65535.");
      }
      loc.port = static_cast<int>(*number);
      hostPort = hostPort.substr(0, colon);
    }
    loc.host = hostPort;
  } else {
    Fail("Endereço de banco de dados desconhecido: " + Shown(url) +
         " (use sqlite:CAMINHO, postgresql://USUÁRIO@SERVIDOR:PORTA/BANCO, firebird:CAMINHO ou "
         "firebird://SERVIDOR/CAMINHO)");
  }
  if (loc.path.empty()) Fail("O endereço " + url + " não indica o banco de dados.");
  return loc;
}

namespace {
// The user and what follows it in an address. An empty user is written as a lone '@' where what
// follows would read otherwise without it: as a user of its own ("firebird:@a@b.fdb") or, for an
// embedded file, as a server ("firebird:@//srv/b.fdb").
std::string WithUser(const std::string& user, const std::string& rest, bool embedded) {
  const bool misread = UserEnd(rest) != std::string::npos || (embedded && StartsWith(rest, "//"));
  return user.empty() && !misread ? rest : user + "@" + rest;
}
}  // namespace

std::string TDbLocation::Describe() const {
  switch (engine) {
    case TDbEngine::SQLite:
      return "sqlite:" + path;
    case TDbEngine::Firebird:
      return host.empty() ? "firebird:" + WithUser(user, path, true)
                          : "firebird://" + WithUser(user, host + path, false);
    case TDbEngine::PostgreSQL:
      return "postgresql://" +
             WithUser(user, host + (port ? ":" + std::to_string(port) : "") + "/" + path, false);
    default:
      return "(none)";
  }
}

std::string TDbLocation::EngineHost() const {
  if (engine != TDbEngine::Firebird) return host;
  const std::size_t colon = host.rfind(':');
  const std::size_t bracket = host.rfind(']');  // an IPv6 address in brackets holds colons
  if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket)) return host;
  return host.substr(0, colon) + "/" + host.substr(colon + 1);
}

const TMetaClass& TCustomConnection::StaticClass() {
  static const TMetaClass meta("TCustomConnection", &TComponent::StaticClass(), nullptr,
                               [](TMetaClass& m) {
                                 m.Property("LoginPrompt", props::Ignored());
                                 m.Property("Connected", props::Ignored());
                               });
  return meta;
}

TCustomConnection::TCustomConnection(TComponent* owner) : TComponent(owner) {}

TCustomConnection::~TCustomConnection() {
  Close();
}

bool TCustomConnection::Connected() const {
  return !connectionName_.empty();
}

void TCustomConnection::Open(const TDbLocation& location, const std::string& password) {
  Close();
  const char* driver = DriverName(location.engine);
  LoadClientLibrary(location.engine);
  if (location.engine == TDbEngine::SQLite &&
      !QFileInfo::exists(QString::fromStdString(location.path))) {
    Fail("O arquivo de banco de dados " + location.path + " não existe.");
  }
  // SQLite would open a FIFO as it is named and wait for a writer.
  if (location.engine == TDbEngine::SQLite &&
      TRegularFile(location.path).State() == TRegularFile::TState::tsNotRegular) {
    Fail("O arquivo de banco de dados " + location.path + " " + kNotRegularFile);
  }
  const std::string name = NextConnectionName();
  TSecretText secret(password);
  thread_ = std::make_unique<TDbThread>();
  cancel_ = std::make_shared<TEngineCancel>();
  const std::string timedOut = "Não foi possível abrir o banco de dados " + location.Describe() +
                               ": o servidor não respondeu em " +
                               std::to_string(kOpenLimitMs / 1000) + " segundos.";
  try {
    Call(kOpenLimitMs, timedOut, [&] {
      QSqlDatabase db = QSqlDatabase::addDatabase(driver, QString::fromStdString(name));
      if (!db.isValid()) {
        QSqlDatabase::removeDatabase(QString::fromStdString(name));
        Fail(std::string("O driver do ") + EngineName(location.engine) + " não está instalado.");
      }
      db.setDatabaseName(QString::fromStdString(location.path));
      if (!location.host.empty()) db.setHostName(QString::fromStdString(location.EngineHost()));
      if (location.port) db.setPort(location.port);
      // The host only reads: on SQLite the engine itself refuses writes.
      if (location.engine == TDbEngine::SQLite) db.setConnectOptions("QSQLITE_OPEN_READONLY");
      if (location.engine == TDbEngine::PostgreSQL) {
        db.setConnectOptions(QString::fromStdString(PostgreSqlOptions(location)));
      }
      try {
        Attach(db, location, secret);
      } catch (...) {
        cancel_->Detach();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QString::fromStdString(name));
        throw;
      }
    });
  } catch (...) {
    // The thread ends once the work has ended: the work uses the cancel until then.
    thread_.reset();
    cancel_.reset();
    throw;
  }
  location_ = location;
  password_ = std::move(secret);
  connectionName_ = name;
  lost_ = false;
}

void TCustomConnection::ReopenIfLost() {
  if (!lost_) return;
  QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(connectionName_), false);
  cancel_->Detach();
  reader_.reset();
  db.close();
  Attach(db, location_, password_);
  lost_ = false;
}

void TCustomConnection::Attach(QSqlDatabase& db, const TDbLocation& location,
                               const TSecretText& password) {
  Connect(db, location, password, *cancel_);
  try {
    reader_ = MakeEngineReader(location.engine, db);
    if (reader_) RefuseAccountThatMayDoMore(location.engine, *reader_);
  } catch (...) {
    reader_.reset();
    cancel_->Detach();
    db.close();
    throw;
  }
}

void TCustomConnection::NoteFailure() {
  // A statement whose link to the server was cut has lost its session.
  if (cancel_->TakeCut()) lost_ = true;
  if (connectionName_.empty() || location_.engine != TDbEngine::PostgreSQL) return;
  // The PostgreSQL driver reports its connection closed once the client library has seen the
  // server go.
  const QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(connectionName_), false);
  if (!db.isOpen()) lost_ = true;
}

void TCustomConnection::Close() {
  if (connectionName_.empty()) return;
  // Waits without serving events: a close is quick, and it also runs while windows are destroyed.
  std::promise<void> closed;
  thread_->Post([this, &closed] {
    cancel_->Detach();
    reader_.reset();
    {
      QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(connectionName_), false);
      db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromStdString(connectionName_));
    closed.set_value();
  });
  closed.get_future().wait();
  connectionName_.clear();
  password_ = TSecretText();
  cancel_.reset();
  thread_.reset();
}

void TCustomConnection::Run(const AnsiString& caption,
                            std::function<void(const std::string&)> work) {
  const auto call = std::make_shared<TDbCall>();
  Start(call, caption, std::move(work));
  Await(call, caption, true, {});
}

void TCustomConnection::Start(const std::shared_ptr<TDbCall>& call, const AnsiString& caption,
                              std::function<void(const std::string&)> work) {
  if (!Connected())
    throw EDatabaseError(AnsiString::FromUtf8("Nenhum banco de dados está aberto."));
  Post(call, caption, [this, work = std::move(work), name = connectionName_] {
    ReopenIfLost();
    try {
      work(name);
    } catch (const EDatabaseError&) {
      NoteFailure();
      throw;
    }
    // The link may have been cut while the statement waited and its answer still read: the
    // socket is shut down all the same, so the next statement opens a new session.
    if (cancel_->TakeCut()) lost_ = true;
  });
}

namespace {
// The longest a statement whose busy window says caption may run; none for the connection's own
// work, which has no caption.
int LimitMs(const AnsiString& caption) {
  return caption.IsEmpty() ? 0 : QueryTimeout() * 1000;
}
}  // namespace

void TCustomConnection::Call(int limitMs, const std::string& timedOut, std::function<void()> work) {
  const auto call = std::make_shared<TDbCall>();
  Post(call, {}, std::move(work));
  WaitForCall(call, {AnsiString(), true, limitMs, cancel_});
  // Past the limit the wait ends once the work was cut; the work then ends on its thread soon
  // after, and its references stay good until then.
  if (!call->done) WaitForCall(call, {});
  if (!call->error) return;
  if (call->timedOut) Fail(timedOut);
  std::rethrow_exception(call->error);
}

void TCustomConnection::Post(const std::shared_ptr<TDbCall>& call, const AnsiString& caption,
                             std::function<void()> work) {
  const int limitMs = LimitMs(caption);
  // PostgreSQL stops a statement past the limit itself; the error then only needs its name.
  const bool engineLimit = limitMs > 0 && EngineTimesStatements();
  thread_->Post([call, cancel = cancel_, work = std::move(work), limitMs, engineLimit] {
    QElapsedTimer clock;
    clock.start();
    try {
      call->statement = cancel->Arm();
      if (call->cancelled) Abort();
      work();
    } catch (...) {
      call->error = std::current_exception();
      if (engineLimit && clock.elapsed() >= limitMs) call->timedOut = true;
    }
    cancel->Disarm();
    call->Finish();
  });
}

void TCustomConnection::Await(const std::shared_ptr<TDbCall>& call, const AnsiString& caption,
                              bool showCaption, const std::function<bool()>& ready) {
  const int limitMs = LimitMs(caption);
  // A server that does not answer at all is stopped from here once its own limit has had time.
  const bool engineLimit = limitMs > 0 && EngineTimesStatements();
  WaitForCall(call,
              {caption, showCaption, engineLimit ? limitMs + kCancelGraceMs : limitMs, cancel_},
              ready);
  // Still running, the call returned because ready() held.
  if (call->done ? !call->error : !call->timedOut) return;
  if (call->timedOut) {
    throw EDatabaseError(AnsiString::FromUtf8("A consulta passou do limite de " +
                                              std::to_string(limitMs / 1000) +
                                              " segundos (--query-timeout) e foi interrompida"));
  }
  std::rethrow_exception(call->error);
}

bool TCustomConnection::WorkWaiting() const {
  return thread_ && thread_->WorkWaiting();
}

bool TCustomConnection::EngineTimesStatements() const {
  return location_.engine == TDbEngine::PostgreSQL && QueryTimeout() > 0;
}

void TCustomConnection::Abandon(const std::shared_ptr<TDbCall>& call) {
  call->cancelled = true;
  if (!call->done) SendApart(cancel_, &TEngineCancel::Request, call->statement);
}

const TMetaClass& TADOConnection::StaticClass() {
  static const TMetaClass meta("TADOConnection", &TCustomConnection::StaticClass(),
                               &CreateComponent<TADOConnection>, nullptr);
  return meta;
}

const TMetaClass& TIBDatabase::StaticClass() {
  static const TMetaClass meta("TIBDatabase", &TCustomConnection::StaticClass(),
                               &CreateComponent<TIBDatabase>, nullptr);
  return meta;
}

const TMetaClass& TIBTransaction::StaticClass() {
  static const TMetaClass meta("TIBTransaction", &TComponent::StaticClass(),
                               &CreateComponent<TIBTransaction>, [](TMetaClass& m) {
                                 m.Property("DefaultDatabase",
                                            props::Ref(&TIBTransaction::DefaultDatabase,
                                                       &TIBTransaction::SetDefaultDatabase));
                                 m.Property("Params.Strings", props::Ignored());
                               });
  return meta;
}

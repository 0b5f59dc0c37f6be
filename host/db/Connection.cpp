#include "db/Connection.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cstdlib>
#include <future>

#include "db/AccountPowers.h"
#include "db/BusyWait.h"
#include "db/DbThread.h"
#include "db/DriverHandle.h"
#include "db/EngineCancel.h"
#include "db/EngineReader.h"
#include "db/RowChannel.h"
#include "db/SqliteGuard.h"
#include "db/SqliteRows.h"
#include "db/SqliteTextSearch.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"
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

// Takes a leading "USER@" off the rest of an address; a path holds no user.
std::string TakeUser(const std::string& rest, std::string& user) {
  const std::size_t at = rest.find('@');
  if (at == std::string::npos || rest.substr(0, at).find('/') != std::string::npos) return rest;
  user = rest.substr(0, at);
  if (user.find(':') != std::string::npos) {
    Fail(
        "O endereço do banco de dados não aceita senha; use BACKOFFICE_DB_PASSWORD ou um "
        "arquivo de senha.");
  }
  return rest.substr(at + 1);
}

// The host only reads: the engine refuses writes on every transaction of the session that does not
// say otherwise. The host's reader also runs each statement in a read-only transaction of its own
// (PostgreSqlRows.h), which no statement can turn off for the next.
void MakeReadOnly(QSqlDatabase& db) {
  QSqlQuery query(db);
  if (!query.exec("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")) {
    Fail("Não foi possível tornar a sessão somente leitura: " +
         query.lastError().text().toStdString());
  }
}

// The session's statements stop once they pass the time limit, when one is set.
void LimitStatementTime(QSqlDatabase& db) {
  const int seconds = QueryTimeout();
  if (seconds <= 0) return;
  QSqlQuery query(db);
  if (!query.exec(QString("SET statement_timeout = %1").arg(seconds * 1000))) {
    Fail("Não foi possível limitar o tempo das consultas: " +
         query.lastError().text().toStdString());
  }
}

// A connection attempt to PostgreSQL gives up after 10 seconds. Over TCP an idle connection is
// probed after 30 seconds, every 10 seconds, three times, and one whose sent data stays
// unacknowledged for 60 seconds is dropped: a server that went away shows as a lost connection
// instead of a wait with no end. On a Unix socket the kernel reports a server that ended at once,
// and only the connect timeout applies.
constexpr const char* kPostgreSqlOptions =
    "connect_timeout=10;keepalives=1;keepalives_idle=30;keepalives_interval=10;"
    "keepalives_count=3;tcp_user_timeout=60000";

// Opens the driver's connection and reads from it once: SQLite opens a file lazily, so a file
// that is no database, or one that another program holds locked, shows only at the first read.
void Connect(QSqlDatabase& db, const TDbLocation& location) {
  if (!db.open()) {
    Fail("Não foi possível abrir o banco de dados " + location.Describe() + ": " +
         db.lastError().text().toStdString());
  }
  try {
    if (location.engine == TDbEngine::SQLite) {
      sqlite3* const handle = DriverHandleAs<sqlite3*>(db.driver()->handle(), "sqlite3*");
      GuardSqliteConnection(handle);
      TRowSink sink;
      ReadSqliteRows(handle, "SELECT COUNT(*) FROM sqlite_master", {}, 0, sink);
      AddSqliteTextSearch(handle);
    } else if (location.engine == TDbEngine::PostgreSQL) {
      MakeReadOnly(db);
      LimitStatementTime(db);
    }
  } catch (const EDatabaseError& e) {
    db.close();
    if (location.engine != TDbEngine::SQLite) throw;
    Fail("Não foi possível abrir o banco de dados " + location.Describe() + ": " +
         e.Message().ToUtf8());
  }
}
}  // namespace

void SetQueryTimeout(int seconds) {
  queryTimeoutSeconds = seconds;
}

int QueryTimeout() {
  return queryTimeoutSeconds;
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
    const std::string rest = TakeUser(url.substr(url.find("//") + 2), loc.user);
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
    Fail("Endereço de banco de dados desconhecido: " + url +
         " (use sqlite:CAMINHO, postgresql://USUÁRIO@SERVIDOR:PORTA/BANCO, firebird:CAMINHO ou "
         "firebird://SERVIDOR/CAMINHO)");
  }
  if (loc.path.empty()) Fail("O endereço " + url + " não indica o banco de dados.");
  return loc;
}

std::string TDbLocation::Describe() const {
  switch (engine) {
    case TDbEngine::SQLite:
      return "sqlite:" + path;
    case TDbEngine::Firebird: {
      const std::string who = user.empty() ? "" : user + "@";
      return host.empty() ? "firebird:" + who + path : "firebird://" + who + host + path;
    }
    case TDbEngine::PostgreSQL:
      return "postgresql://" + (user.empty() ? "" : user + "@") + host +
             (port ? ":" + std::to_string(port) : "") + "/" + path;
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
  if (location.engine == TDbEngine::SQLite &&
      !QFileInfo::exists(QString::fromStdString(location.path))) {
    Fail("O arquivo de banco de dados " + location.path + " não existe.");
  }
  const std::string name = NextConnectionName();
  thread_ = std::make_unique<TDbThread>();
  cancel_ = std::make_shared<TEngineCancel>();
  try {
    Call({}, [&] {
      QSqlDatabase db = QSqlDatabase::addDatabase(driver, QString::fromStdString(name));
      if (!db.isValid()) {
        QSqlDatabase::removeDatabase(QString::fromStdString(name));
        Fail(std::string("O driver do ") + EngineName(location.engine) + " não está instalado.");
      }
      db.setDatabaseName(QString::fromStdString(location.path));
      if (!location.host.empty()) db.setHostName(QString::fromStdString(location.EngineHost()));
      if (location.port) db.setPort(location.port);
      if (!location.user.empty()) db.setUserName(QString::fromStdString(location.user));
      if (!password.empty()) db.setPassword(QString::fromStdString(password));
      // The host only reads: on SQLite the engine itself refuses writes.
      if (location.engine == TDbEngine::SQLite) db.setConnectOptions("QSQLITE_OPEN_READONLY");
      if (location.engine == TDbEngine::PostgreSQL) db.setConnectOptions(kPostgreSqlOptions);
      try {
        Attach(db, location);
      } catch (...) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QString::fromStdString(name));
        throw;
      }
      cancel_->Attach(location.engine, db.driver()->handle());
    });
  } catch (...) {
    cancel_.reset();
    thread_.reset();
    throw;
  }
  location_ = location;
  connectionName_ = name;
  lost_ = false;
}

void TCustomConnection::ReopenIfLost() {
  if (!lost_) return;
  QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(connectionName_), false);
  cancel_->Detach();
  reader_.reset();
  db.close();
  Attach(db, location_);
  cancel_->Attach(location_.engine, db.driver()->handle());
  lost_ = false;
}

void TCustomConnection::Attach(QSqlDatabase& db, const TDbLocation& location) {
  Connect(db, location);
  try {
    reader_ = MakeEngineReader(location.engine, db);
    if (reader_) RefuseAccountThatMayDoMore(location.engine, *reader_);
  } catch (...) {
    reader_.reset();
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

void TCustomConnection::Call(const AnsiString& caption, std::function<void()> work) {
  const auto call = std::make_shared<TDbCall>();
  Post(call, caption, std::move(work));
  Await(call, caption, true, {});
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

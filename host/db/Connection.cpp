#include "db/Connection.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cstdlib>

#include "rtl/Exceptions.h"
#include "vcl/Properties.h"

namespace {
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

// The host only reads: the engine refuses writes on every transaction of the session.
void MakeReadOnly(QSqlDatabase& db, TDbEngine engine) {
  if (engine != TDbEngine::PostgreSQL) return;
  QSqlQuery query(db);
  if (!query.exec("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")) {
    Fail("Não foi possível tornar a sessão somente leitura: " +
         query.lastError().text().toStdString());
  }
}
}  // namespace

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
      loc.port = std::atoi(hostPort.substr(colon + 1).c_str());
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
  const char* driver = nullptr;
  switch (location.engine) {
    case TDbEngine::SQLite:
      driver = "QSQLITE";
      break;
    case TDbEngine::PostgreSQL:
      driver = "QPSQL";
      break;
    case TDbEngine::Firebird:
      driver = "QIBASE";
      break;
    case TDbEngine::ODBC:
      driver = "QODBC";
      break;
    case TDbEngine::None:
      Fail("Nenhum banco de dados foi informado.");
  }
  const std::string name = NextConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, QString::fromStdString(name));
    if (!db.isValid()) {
      QSqlDatabase::removeDatabase(QString::fromStdString(name));
      Fail(std::string("O driver do ") + EngineName(location.engine) + " não está instalado.");
    }
    QString options;
    if (location.engine == TDbEngine::SQLite) {
      // The host only reads: the engine itself refuses writes.
      options = "QSQLITE_OPEN_READONLY";
      if (!QFileInfo::exists(QString::fromStdString(location.path))) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QString::fromStdString(name));
        Fail("O arquivo de banco de dados " + location.path + " não existe.");
      }
    }
    db.setDatabaseName(QString::fromStdString(location.path));
    if (!location.host.empty()) db.setHostName(QString::fromStdString(location.host));
    if (location.port) db.setPort(location.port);
    if (!location.user.empty()) db.setUserName(QString::fromStdString(location.user));
    if (!password.empty()) db.setPassword(QString::fromStdString(password));
    db.setConnectOptions(options);
    if (!db.open()) {
      const std::string error = db.lastError().text().toStdString();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(QString::fromStdString(name));
      Fail("Não foi possível abrir o banco de dados " + location.Describe() + ": " + error);
    }
    db.setPassword(QString());
    try {
      MakeReadOnly(db, location.engine);
    } catch (...) {
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(QString::fromStdString(name));
      throw;
    }
  }
  location_ = location;
  connectionName_ = name;
}

void TCustomConnection::Close() {
  if (connectionName_.empty()) return;
  {
    QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(connectionName_), false);
    db.close();
  }
  QSqlDatabase::removeDatabase(QString::fromStdString(connectionName_));
  connectionName_.clear();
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

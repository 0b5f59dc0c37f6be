/*
 * Builds a private Firebird installation under a temporary folder and runs a server process from
 * it. The constructor does all the work in a fixed order: folders and engine files, then the
 * password and port, then the two configuration files, then the security database through isql-fb,
 * and last the server itself. Environment() points both isql-fb and the server at the same root,
 * so they read the same configuration. The constructor returns only once the port accepts
 * connections, and Stop() ends the process from the destructor or after a failed start.
 */
#include "FirebirdServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <stdexcept>

#include "ServerTools.h"

namespace {
constexpr const char* kServer = "/usr/sbin/firebird";
constexpr const char* kEngineRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
constexpr const char* kSecuritySql = "/usr/share/firebird/3.0/security.sql";

void Write(const std::string& path, const std::string& text) {
  QFile file(QString::fromStdString(path));
  // A short write counts as a failure too, so a truncated configuration is not left for the engine
  // to read.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size())) {
    throw std::runtime_error("Firebird server: cannot write " + path);
  }
}

void Copy(const QString& from, const QString& to) {
  // QFile::copy does not overwrite, so an existing target has to go first.
  QFile::remove(to);
  if (!QFile::copy(from, to)) {
    throw std::runtime_error("Firebird server: cannot copy " + from.toStdString());
  }
}
}  // namespace

bool TFirebirdServer::Available() {
  return QFile::exists(kServer) && QFile::exists(kSecuritySql);
}

TFirebirdServer::TFirebirdServer(const std::string& configuration) {
  if (!folder_.isValid()) throw std::runtime_error("Firebird server: no temporary folder");
  const QDir root(folder_.path());
  for (const char* folder : {"lock", "tmp", "data", "intl"}) root.mkdir(folder);
  // The engine's messages, plug-ins and character sets, as copies under the root: the engine
  // takes a linked module for another one.
  Copy(QString(kEngineRoot) + "/firebird.msg", root.filePath("firebird.msg"));
  Copy(QString(kEngineRoot) + "/plugins.conf", root.filePath("plugins.conf"));
  const QDir intl(QString(kEngineRoot) + "/intl");
  for (const QFileInfo& file : intl.entryInfoList(QDir::Files)) {
    // The canonical path follows links to the real file, while the copy keeps the name of the
    // directory entry, under which the engine looks it up.
    Copy(file.canonicalFilePath(), root.filePath("intl/" + file.fileName()));
  }
  // Base 16 gives only the digits 0-9 and a-f (255 becomes ff), so the password can stand between
  // quotes in the SQL below without escaping.
  password_ = QString::number(QRandomGenerator::global()->generate64(), 16).toStdString();
  port_ = FreeLoopbackPort();
  const std::string security = Path("security3.fdb");
  Write(Path("firebird.conf"),
        "RemoteBindAddress = 127.0.0.1\nRemoteServicePort = " + std::to_string(port_) +
            "\nServerMode = Super\nSecurityDatabase = " + security +
            "\nAuthServer = Srp\nUserManager = Srp\nDatabaseAccess = "
            "Restrict " +
            DataFolder() + "\nUdfAccess = None\nTempDirectories = " + Path("tmp") +
            "\nIpcName = backoffice-test-" + std::to_string(port_) + "\n" + configuration + "\n");
  Write(Path("databases.conf"), "security.db = " + security + "\n{\n  RemoteAccess = false\n}\n");
  Isql("CREATE DATABASE '" + security + "';", {"-q"});
  // The script needs the database made above, and CREATE USER needs what the script sets up, so
  // the three calls keep this order. They finish before the server starts and opens the same file.
  Isql("", {"-q", "-user", "SYSDBA", "-i", kSecuritySql, QString::fromStdString(security)});
  Isql("CREATE USER SYSDBA PASSWORD '" + password_ + "'; COMMIT;",
       {"-q", "-user", "SYSDBA", QString::fromStdString(security)});

  server_ = std::make_unique<QProcess>();
  server_->setProcessEnvironment(Environment());
  server_->setStandardOutputFile(QString::fromStdString(Path("server.log")));
  // Both streams share one file; without Append, opening it for errors would truncate it.
  server_->setStandardErrorFile(QString::fromStdString(Path("server.log")), QIODevice::Append);
  server_->start(kServer, {});
  QElapsedTimer clock;
  clock.start();
  // Polls about every 100 ms and gives up after 60 seconds, or at once when the process has ended.
  while (server_->state() != QProcess::NotRunning && clock.elapsed() < 60000) {
    if (LoopbackListens(port_)) return;
    QThread::msleep(100);
  }
  // The destructor does not run for a constructor that throws, so the process is ended here,
  // before its log is read.
  Stop();
  QFile log(QString::fromStdString(Path("server.log")));
  log.open(QIODevice::ReadOnly);
  throw std::runtime_error("Firebird server: it did not listen: " + log.readAll().toStdString());
}

TFirebirdServer::~TFirebirdServer() {
  Stop();
}

std::string TFirebirdServer::Server() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string TFirebirdServer::Path(const char* name) const {
  return folder_.path().toStdString() + "/" + name;
}

QProcessEnvironment TFirebirdServer::Environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("FIREBIRD", folder_.path());
  environment.insert("FIREBIRD_LOCK", QString::fromStdString(Path("lock")));
  environment.insert("FIREBIRD_TMP", QString::fromStdString(Path("tmp")));
  return environment;
}

void TFirebirdServer::Isql(const std::string& input, const QStringList& arguments) const {
  QProcess isql;
  isql.setProcessEnvironment(Environment());
  RunProgram(isql, "isql-fb", arguments, QByteArray::fromStdString(input));
}

void TFirebirdServer::Stop() {
  if (!server_) return;
  server_->terminate();
  // Allows five seconds for an orderly shutdown before killing the process.
  if (!server_->waitForFinished(5000)) {
    server_->kill();
    server_->waitForFinished();
  }
  server_.reset();
}

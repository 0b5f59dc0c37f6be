/*
 * Builds a private PostgreSQL cluster in a folder of its own, with or without TLS, and stops it on
 * destruction. The constructor makes the certificates, initializes the data folder, writes the
 * access rules and then starts the server, each step using files from the ones before.
 * Administration goes through the Unix socket without a password, while clients made from Url come
 * over TCP and need one. MakeSample adds the database and the reader role that Url names. Failures
 * are thrown as std::runtime_error.
 */
#include "TlsCluster.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <stdexcept>

#include "ServerTools.h"
#include "sample/SampleDatabase.h"

namespace {
// The folder of PostgreSQL's server programs; empty when none is installed.
std::string ServerPrograms() {
  // The first version folder that holds initdb wins; others may lack the server programs.
  const QStringList versions =
      QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& version : versions) {
    const QString bin = "/usr/lib/postgresql/" + version + "/bin";
    if (QFile::exists(bin + "/initdb")) return bin.toStdString();
  }
  return {};
}

// The server refuses to run as root: then its programs run as the postgres user.
const passwd* ServerAccount() {
  // Null means that no change of account is needed. Otherwise the result points to storage that a
  // later account lookup may overwrite, so callers copy what they keep.
  if (geteuid() != 0) return nullptr;
  const passwd* account = getpwnam("postgres");
  if (!account)
    throw std::runtime_error("TLS cluster: running as root and there is no postgres user");
  return account;
}

// Does nothing unless running as root, since the files then already belong to the account that
// runs the server.
void GiveToServer(const std::string& path) {
  if (const passwd* account = ServerAccount()) {
    if (chown(path.c_str(), account->pw_uid, account->pw_gid) != 0) {
      throw std::runtime_error("TLS cluster: cannot give " + path + " to postgres");
    }
  }
}

// A process that runs as the server's account.
void RunAsServer(QProcess& process) {
  if (const passwd* account = ServerAccount()) {
    const uid_t uid = account->pw_uid;
    const gid_t gid = account->pw_gid;
    // This runs in the child before the program starts. The user is changed last, because after
    // giving up root the process could no longer change its groups. The ids are captured by value,
    // so the lambda doesn't depend on the lookup's storage.
    process.setChildProcessModifier([uid, gid] {
      if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
    });
  }
}

void Run(const std::string& program, const QStringList& arguments, const QString& folder,
         bool asServer) {
  QProcess process;
  process.setWorkingDirectory(folder);
  if (asServer) RunAsServer(process);
  RunProgram(process, QString::fromStdString(program), arguments);
}
}  // namespace

bool TTlsCluster::Available() {
  return !ServerPrograms().empty() && !QStandardPaths::findExecutable("openssl").isEmpty();
}

// Throws when no server programs were found, so callers ask Available first.
TTlsCluster::TTlsCluster(TTls tls) : bin_(ServerPrograms()) {
  if (!folder_.isValid() || bin_.empty())
    throw std::runtime_error("TLS cluster: cannot be made here");
  const passwd* account = ServerAccount();
  // initdb gives this name to the superuser, and the administrator connections log in with it.
  superuser_ = account ? account->pw_name : getpwuid(geteuid())->pw_name;
  // The server's account reaches its files through the folder.
  chmod(folder_.path().toLocal8Bit().constData(), 0755);
  QDir(folder_.path()).mkdir("data");
  QDir(folder_.path()).mkdir("socket");
  // initdb runs as the server's account and must own the data folder; the server also creates its
  // socket in the other one.
  GiveToServer(File("data"));
  GiveToServer(File("socket"));
  MakeCertificates();
  Run(bin_ + "/initdb",
      {"-D", QString::fromStdString(File("data")), "-U", QString::fromStdString(superuser_),
       "--auth=trust", "--no-locale", "-E", "UTF8"},
      folder_.path(), true);
  // Replaces the rules that initdb wrote. With TLS on, the only TCP rule is hostssl, so an
  // unencrypted TCP connection matches no rule and is refused.
  QFile hba(QString::fromStdString(File("data") + "/pg_hba.conf"));
  if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw std::runtime_error("TLS cluster: cannot write pg_hba.conf");
  }
  hba.write("local all all trust\n");
  hba.write(tls == TTls::On ? "hostssl all all 127.0.0.1/32 scram-sha-256\n"
                            : "host all all 127.0.0.1/32 scram-sha-256\n");
  hba.close();
  Start(tls);
}

TTlsCluster::~TTlsCluster() {
  Stop();
}

std::string TTlsCluster::File(const char* name) const {
  return folder_.path().toStdString() + "/" + name;
}

void TTlsCluster::MakeCertificates() const {
  const std::string openssl = QStandardPaths::findExecutable("openssl").toStdString();
  const QStringList key = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  // Both authorities sign themselves, but only ca signs the server's certificate below, so that
  // certificate doesn't verify against other-ca.
  for (const char* authority : {"ca", "other-ca"}) {
    const QString name = authority;
    Run(openssl,
        QStringList{"req", "-x509"} + key +
            QStringList{"-keyout", name + ".key", "-out", name + ".crt", "-days", "2", "-subj",
                        "/CN=Autoridade de teste " + name},
        folder_.path(), false);
  }
  Run(openssl,
      QStringList{"req"} + key +
          QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"},
      folder_.path(), false);
  // The request carries only the common name; these alternatives, added at signing, let clients
  // check the host by name or by address.
  QFile extensions(QString::fromStdString(File("server.ext")));
  if (!extensions.open(QIODevice::WriteOnly)) throw std::runtime_error("TLS cluster: server.ext");
  extensions.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n");
  extensions.close();
  Run(openssl,
      {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-set_serial", "1",
       "-days", "2", "-extfile", "server.ext", "-out", "server.crt"},
      folder_.path(), false);
  // The server reads its key only when its own account alone may.
  chmod(File("server.key").c_str(), 0600);
  // Ownership changes last, after openssl has written the files as the current user.
  GiveToServer(File("server.key"));
  GiveToServer(File("server.crt"));
}

void TTlsCluster::Start(TTls tls) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The port is free again once this returns, and another process may take it before the server
    // does, so every attempt picks a new one.
    port_ = FreeLoopbackPort();
    server_ = std::make_unique<QProcess>();
    server_->setWorkingDirectory(folder_.path());
    // Standard output truncates the log at each start, so the final error shows the last attempt.
    server_->setStandardOutputFile(QString::fromStdString(File("server.log")));
    server_->setStandardErrorFile(QString::fromStdString(File("server.log")), QIODevice::Append);
    RunAsServer(*server_);
    QStringList arguments = {"-D", QString::fromStdString(File("data")),
                             "-k", QString::fromStdString(File("socket")),
                             "-p", QString::number(port_),
                             "-c", "listen_addresses=127.0.0.1",
                             "-c", "fsync=off",
                             "-c", "max_connections=20"};
    if (tls == TTls::On) {
      arguments << "-c"
                << "ssl=on"
                << "-c" << QString::fromStdString("ssl_cert_file=" + File("server.crt")) << "-c"
                << QString::fromStdString("ssl_key_file=" + File("server.key"));
    }
    server_->start(QString::fromStdString(bin_ + "/postgres"), arguments);
    QElapsedTimer clock;
    clock.start();
    // Ends early when the server exits, for example because its port was taken, instead of waiting
    // out the minute.
    while (server_->state() != QProcess::NotRunning && clock.elapsed() < 60000) {
      QProcess ready;
      ready.start(
          QString::fromStdString(bin_ + "/pg_isready"),
          {"-q", "-h", QString::fromStdString(File("socket")), "-p", QString::number(port_)});
      // Exit code 0 means the server accepts connections. Asking through the socket works the same
      // with TLS on or off.
      if (ready.waitForFinished(10000) && ready.exitCode() == 0) return;
      QThread::msleep(100);
    }
    // Also needed after the last attempt: when the constructor throws, the destructor doesn't run.
    Stop();
  }
  QFile log(QString::fromStdString(File("server.log")));
  log.open(QIODevice::ReadOnly);
  throw std::runtime_error("TLS cluster: the server did not start: " + log.readAll().toStdString());
}

void TTlsCluster::Stop() {
  // Makes repeated calls harmless, including the destructor's after a completed stop.
  if (!server_) return;
  // A fast shutdown: the server ends its sessions without waiting for their clients.
  if (server_->state() != QProcess::NotRunning)
    kill(static_cast<pid_t>(server_->processId()), SIGINT);
  // A server that hasn't ended within 30 seconds is killed, then waited for before its QProcess is
  // destroyed.
  if (!server_->waitForFinished(30000)) {
    server_->kill();
    server_->waitForFinished();
  }
  server_.reset();
}

namespace {
// Runs work on a connection of the superuser to database through the socket.
template <class F>
void AsAdministrator(const std::string& socket, int port, const std::string& user,
                     const std::string& database, F&& work) {
  // The name is fixed, so work must not start another administrator connection: Qt would replace
  // this one.
  const QString name = QStringLiteral("tls-cluster-administrator");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
    db.setHostName(QString::fromStdString(socket));
    db.setPort(port);
    db.setUserName(QString::fromStdString(user));
    db.setDatabaseName(QString::fromStdString(database));
    if (!db.open()) {
      throw std::runtime_error("TLS cluster: " + db.lastError().text().toStdString());
    }
    work(db);
    db.close();
  }
  // Outside the block on purpose: Qt requires every handle to the connection to be gone before its
  // removal.
  QSqlDatabase::removeDatabase(name);
}

void Execute(QSqlDatabase& db, const std::string& statement) {
  QSqlQuery query(db);
  if (!query.exec(QString::fromStdString(statement))) {
    throw std::runtime_error(statement + ": " + query.lastError().text().toStdString());
  }
}
}  // namespace

void TTlsCluster::RunAsAdministrator(const std::string& statement) const {
  AsAdministrator(File("socket"), port_, superuser_, "postgres",
                  [&](QSqlDatabase& db) { Execute(db, statement); });
}

void TTlsCluster::MakeSample() {
  if (sample_) return;
  // CREATE DATABASE runs on its own from the postgres database, since the next connection opens
  // sales itself.
  RunAsAdministrator("CREATE DATABASE sales TEMPLATE template0 ENCODING 'UTF8'");
  AsAdministrator(File("socket"), port_, superuser_, "sales", [](QSqlDatabase& db) {
    sample::MakeSample(db, sample::SampleSize::Tiny, 7);
    sample::GrantReader(db, "reader");
    // The TCP rules ask for a password, so the reader couldn't log in without this.
    Execute(db, std::string("ALTER ROLE reader PASSWORD '") + kReaderPassword + "'");
  });
  sample_ = true;
}

// query comes without its question mark: 'a=1' ends the result in '/sales?a=1', and an empty one
// adds nothing. The password is left out, so the client must supply it separately.
std::string TTlsCluster::Url(const std::string& host, const std::string& query) const {
  return "postgresql://reader@" + host + ":" + std::to_string(port_) + "/sales" +
         (query.empty() ? "" : "?" + query);
}

#pragma once
// A throwaway Firebird server of a test's own on the loopback, set up as the test script's server
// is (its own configuration, security database with SYSDBA and a new password, lock and
// temporary folders, databases only in its data folder), with configuration lines of the test's
// added. Stopped and deleted with the object.
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

class QProcess;
class QProcessEnvironment;

class TFirebirdServer {
 public:
  // Throws std::runtime_error saying what failed.
  explicit TFirebirdServer(const std::string& configuration);
  ~TFirebirdServer();
  TFirebirdServer(const TFirebirdServer&) = delete;
  TFirebirdServer& operator=(const TFirebirdServer&) = delete;

  // Whether such a server can be started here: the server and isql-fb are installed.
  static bool Available();

  // HOST:PORT, as an address's server.
  std::string Server() const;
  // The folder where the server opens databases.
  std::string DataFolder() const { return Path("data"); }
  const std::string& AdministratorPassword() const { return password_; }

 private:
  QTemporaryDir folder_;
  std::string password_;
  int port_ = 0;
  std::unique_ptr<QProcess> server_;

  std::string Path(const char* name) const;
  // The environment of the server and its tools: this root, its lock and temporary folders.
  QProcessEnvironment Environment() const;
  void Isql(const std::string& input, const QStringList& arguments) const;
  void Stop();
};

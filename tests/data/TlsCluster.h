#pragma once
// A throwaway PostgreSQL cluster of a test's own that listens on the loopback over TCP, with TLS
// on or off. With TLS its server certificate (for localhost and 127.0.0.1) is signed by an
// authority that the test makes with openssl; a second authority signs nothing. Its superuser is
// trusted on its Unix socket; over TCP accounts log in with a password (scram-sha-256), and with
// TLS on only through TLS. Stopped and deleted with the object.
#include <QTemporaryDir>
#include <memory>
#include <string>

class QProcess;

class TTlsCluster {
 public:
  enum class TTls { On, Off };
  // Throws std::runtime_error saying what failed.
  explicit TTlsCluster(TTls tls);
  ~TTlsCluster();
  TTlsCluster(const TTlsCluster&) = delete;
  TTlsCluster& operator=(const TTlsCluster&) = delete;

  // Whether a cluster can be made here: PostgreSQL's server programs and openssl are installed.
  static bool Available();

  int Port() const { return port_; }
  // The certificate of the authority that signed the server's, and of one that signed nothing.
  std::string Authority() const { return File("ca.crt"); }
  std::string OtherAuthority() const { return File("other-ca.crt"); }
  // Makes the tiny sample in the database "sales" once, readable by the login role "reader"
  // with the password kReaderPassword.
  void MakeSample();
  // The host's address of the sample as the reader, over TCP to host, with the query given
  // (without its '?'; none when empty).
  std::string Url(const std::string& host, const std::string& query = "") const;
  // Runs a statement on the database "postgres" as the superuser, through the socket.
  void RunAsAdministrator(const std::string& statement) const;

  static constexpr const char* kReaderPassword = "leitura-secreta";

 private:
  QTemporaryDir folder_;
  std::string bin_;
  std::string superuser_;
  int port_ = 0;
  std::unique_ptr<QProcess> server_;
  bool sample_ = false;

  std::string File(const char* name) const;
  void MakeCertificates() const;
  void Start(TTls tls);
  void Stop();
};

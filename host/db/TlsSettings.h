#pragma once
// The TLS settings of a PostgreSQL connection, by the client library's names (libpq's sslmode,
// sslrootcert, sslcert, sslkey, sslcrl), and the mode that a connection asks for.
#include <array>
#include <string>

struct TTlsSettings {
  std::string mode;      // sslmode: disable, allow, prefer, require, verify-ca or verify-full
  std::string rootCert;  // sslrootcert: the certificate of the authority that signs the server's
  std::string cert;      // sslcert and sslkey: the client's own certificate and its key
  std::string key;
  std::string crl;  // sslcrl: the certificates that the authority revoked

  // The names, in that order.
  static const std::array<const char*, 5>& Names();
  // The modes, from the one that protects nothing to the one that protects most.
  static const std::array<const char*, 6>& Modes();
  // The setting of that name; empty when it is not set.
  const std::string& Get(const std::string& name) const;
  // Sets the setting of that name. Throws EDatabaseError saying why for a name it does not know,
  // a password (sslpassword), a mode it does not know, or an empty or unusable file name.
  void Set(const std::string& name, const std::string& value);

  // Reads the query of an address, NAME=VALUE&NAME=VALUE, each value with its %XX escapes
  // undone; a name given twice is refused. Throws EDatabaseError as Set does.
  static TTlsSettings FromQuery(const std::string& query);
  // The query that FromQuery reads back to these settings; empty when none is set.
  std::string Query() const;

  // The mode a connection to host asks for: the one set; else, over TCP to a host other than
  // this computer, verify-full with an authority and require without one; else none, and the
  // client library's default holds (as it does when its own PGSSLMODE names a mode). host is
  // libpq's: names or addresses separated by commas, a socket folder, or empty for the default
  // socket.
  std::string ModeFor(const std::string& host) const;
};

#pragma once
// The client libraries of PostgreSQL and Firebird, loaded when a connection to that engine first
// needs them rather than with the program: a start on SQLite maps neither of them, nor what they
// bring with them (TLS, Kerberos, LDAP, ...). The host's code calls the client's functions by
// their own names: PostgreSqlClient.cpp and FirebirdClient.cpp define each one the host uses,
// hidden inside the library that calls it, as a call of the client's own, found once.
#include <mutex>
#include <string>

class TClientLibrary {
 public:
  TClientLibrary(const char* file, const char* engine) : file_(file), engine_(engine) {}
  TClientLibrary(const TClientLibrary&) = delete;
  TClientLibrary& operator=(const TClientLibrary&) = delete;

  // Loads the library unless it is loaded: empty when it is, else why it cannot be, in Portuguese,
  // naming the library.
  std::string Load();
  // The library's own function of that name, the library loaded first. Throws std::runtime_error
  // with what Load says, or naming the function the library lacks.
  void* Function(const char* name);
  // Whether the process holds the library, loaded here or by anything else (the toolkit's driver).
  bool InProcess() const;

 private:
  const char* file_;
  const char* engine_;
  std::mutex mutex_;
  void* handle_ = nullptr;
};

// libpq and Firebird's fbclient, one of each in every library that calls them.
TClientLibrary& PostgreSqlClient();
TClientLibrary& FirebirdClient();

// The client's function that the definition of the same name stands for, looked up once.
#define CLIENT_FUNCTION(client, name) \
  static const auto function = reinterpret_cast<decltype(&::name)>(client().Function(#name))

#pragma once
// A C library loaded when it is first needed rather than with the program: a start on SQLite maps
// neither PostgreSQL's nor Firebird's client, nor what they bring with them (TLS, Kerberos, LDAP,
// ...), and a start that exports no spreadsheet maps no spreadsheet writer. The host's code calls
// the library's functions by their own names: a file for each library (PostgreSqlClient.cpp,
// FirebirdClient.cpp, XlsxWriterFunctions.cpp) defines each one the host uses, hidden inside the
// shared library that calls it, as a call of the library's own function, found once.
#include <mutex>
#include <string>

class TLibraryOnUse {
 public:
  // file is the library's name as the dynamic linker finds it (its soname); what names it in
  // messages ("do cliente PostgreSQL").
  TLibraryOnUse(const char* file, const char* what) : file_(file), what_(what) {}
  TLibraryOnUse(const TLibraryOnUse&) = delete;
  TLibraryOnUse& operator=(const TLibraryOnUse&) = delete;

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
  const char* what_;
  std::mutex mutex_;
  void* handle_ = nullptr;
};

// The library's function that the definition of the same name stands for, looked up once.
#define LIBRARY_FUNCTION(library, name) \
  static const auto function = reinterpret_cast<decltype(&::name)>(library().Function(#name))

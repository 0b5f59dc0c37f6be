#pragma once
// The host's settings: from the settings file, then the command line, which wins.
#include <optional>
#include <string>
#include <vector>

#include "db/TlsSettings.h"

struct TDbLocation;

// The part of the options that a start is at: the one it failed on when it throws.
enum class TStartPart { spDatabase, spReports, spBranch };

struct THostOptions {
  std::string db;       // database URL
  std::string reports;  // report directory
  std::string branch;
  bool fixedBranch = false;
  std::string user;
  std::string dialect;  // forces the query dialect: default, oracle, mssql, interbase, postgresql
  std::string passwordFile;
  std::string password;  // typed in the connection window; never stored
  // From the settings file: PostgreSQL's TLS settings where the address gives none.
  TTlsSettings tls;
  int queryTimeout = 0;
  // --today DD/MM/YYYY: the day the relative periods of saved filters count from; empty: today.
  std::string today;  // --query-timeout SECONDS: the longest a statement runs; 0 sets no limit
  bool demo = false;
  std::string script;
  // --export FILE --filters NAME: the saved filters NAME loaded, their report written to FILE in
  // the format its ending names, with no window shown.
  std::string exportFile;
  std::string filters;
  bool help = false;
  // --make-sample: create a sample database at db instead of running.
  bool makeSample = false;
  std::string sampleSize = "demo";
  unsigned seed = 1;
  int customers = 0;  // --customers N: the sample's customer count in place of its size's own
  // --reader NAME: the account that make-sample lets read the sample (PostgreSQL, Firebird).
  std::string reader;
};

// Reads the arguments left after the toolkit took its own (-platform NAME). Throws
// std::invalid_argument with a message that names the bad option.
THostOptions ParseOptions(const std::vector<std::string>& args);
// Fills what the command line left unset from the settings file, if there is one. Throws
// EDatabaseError naming the file for a TLS setting it cannot take.
void ApplySettingsFile(THostOptions& options, const std::string& file);
// The default settings file: $XDG_CONFIG_HOME/backoffice/backoffice.ini.
std::string DefaultSettingsFile();
extern const char* const kUsage;

// The database that the settings name, with the settings file's TLS settings where the address
// gives none; a refusal names the setting, as "--db: ...".
TDbLocation DatabaseLocation(const THostOptions& options);

// The database password: the one typed in the connection window, BACKOFFICE_DB_PASSWORD, or the
// first line of the password file, a regular file that only its owner may read.
// BACKOFFICE_DB_PASSWORD is taken out of the environment when it is first read, so that no child
// process inherits it, and its text in the environment that the process started with (which
// /proc/PID/environ shows) is overwritten; the process keeps it out of core dumps for the reads
// that follow. Throws
// std::runtime_error naming the file when it cannot be read, is no regular file (a FIFO, a folder),
// may be read by others or holds no password.
std::string ReadPassword(const THostOptions& options);

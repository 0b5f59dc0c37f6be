#pragma once
// Database connections: the general connection (SQLite, PostgreSQL, ODBC) and the InterBase-family
// database with its transaction (served by Firebird). Each holds one toolkit connection, found by
// its connection name.
#include <string>

#include "vcl/Classes.h"

enum class TDbEngine { None, SQLite, PostgreSQL, Firebird, ODBC };
// The SQL dialect a query text is written for.
enum class TSqlDialect { Default, Oracle, MSSQL, InterBase };

const char* EngineName(TDbEngine engine);
// The toolkit's driver for the engine; throws EDatabaseError when no engine is given.
const char* DriverName(TDbEngine engine);

// Where a database is and how to reach it, read from a URL: sqlite:PATH,
// postgresql://USER@HOST:PORT/DB (HOST may be a socket directory), firebird:[USER@]PATH (embedded)
// or firebird://[USER@]HOST[:PORT]/PATH. The password never travels in the URL.
struct TDbLocation {
  TDbEngine engine = TDbEngine::None;
  std::string path;  // SQLite or Firebird file, or the PostgreSQL database name
  std::string host;
  int port = 0;
  std::string user;
  // Throws EDatabaseError with a clear message for a URL it cannot read.
  static TDbLocation Parse(const std::string& url);
  // The URL without any secret, fit to show.
  std::string Describe() const;
  // The host as the engine's client library takes it: Firebird writes a server's port as
  // HOST/PORT.
  std::string EngineHost() const;
};

class TCustomConnection : public TComponent {
  VCL_DECLARE_CLASS(TCustomConnection)
 public:
  ~TCustomConnection() override;
  bool Connected() const;
  // Opens the database and reads from it once, so that a file that is no database, or that
  // another program holds locked, is refused here. Throws EDatabaseError naming the database and
  // giving the engine's reason. The engine refuses writes where it can be told to: SQLite opens
  // the file read-only and a PostgreSQL session runs read-only transactions. Firebird's driver
  // starts its transactions itself, read-write: there the host's account, which may only read,
  // keeps the data unchanged. The password stays with the toolkit's connection, for reopening
  // it, and is never shown.
  void Open(const TDbLocation& location, const std::string& password);
  void Close();
  // Before a statement: when an earlier statement lost the connection, opens it again, once, with
  // the same settings. Throws EDatabaseError naming the database when it cannot.
  void ReopenIfLost();
  // After a statement failed: asks the driver whether the connection is still there; when it is
  // not, the next statement reopens it.
  void NoteFailure();
  TDbEngine Engine() const { return location_.engine; }
  const TDbLocation& Location() const { return location_; }
  // The toolkit's name for the open connection; only the host layer uses it.
  const std::string& ConnectionName() const { return connectionName_; }

 protected:
  explicit TCustomConnection(TComponent* owner);

 private:
  TDbLocation location_;
  std::string connectionName_;
  bool lost_ = false;
};

class TADOConnection : public TCustomConnection {
  VCL_DECLARE_CLASS(TADOConnection)
 public:
  explicit TADOConnection(TComponent* owner) : TCustomConnection(owner) {}
};

class TIBDatabase : public TCustomConnection {
  VCL_DECLARE_CLASS(TIBDatabase)
 public:
  explicit TIBDatabase(TComponent* owner) : TCustomConnection(owner) {}
};

// The InterBase transaction: reads only, over its database.
class TIBTransaction : public TComponent {
  VCL_DECLARE_CLASS(TIBTransaction)
 public:
  explicit TIBTransaction(TComponent* owner) : TComponent(owner) {}
  TIBDatabase* DefaultDatabase() const { return database_; }
  void SetDefaultDatabase(TIBDatabase* database) { database_ = database; }

 private:
  TIBDatabase* database_ = nullptr;
};

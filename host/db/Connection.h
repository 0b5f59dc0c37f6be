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

// Where a database is and how to reach it, read from a URL: sqlite:PATH,
// postgresql://USER@HOST:PORT/DB (HOST may be a socket directory), firebird:[USER@]PATH (embedded)
// or firebird://[USER@]HOST/PATH. The password never travels in the URL.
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
};

class TCustomConnection : public TComponent {
  VCL_DECLARE_CLASS(TCustomConnection)
 public:
  ~TCustomConnection() override;
  bool Connected() const;
  // Opens the database; password is used and forgotten. Throws EDatabaseError. The engine refuses
  // writes where it can be told to: SQLite opens the file read-only and a PostgreSQL session
  // runs read-only transactions. Firebird's driver starts its transactions itself, read-write:
  // there the host's account, which may only read, keeps the data unchanged.
  void Open(const TDbLocation& location, const std::string& password);
  void Close();
  TDbEngine Engine() const { return location_.engine; }
  const TDbLocation& Location() const { return location_; }
  // The toolkit's name for the open connection; only the host layer uses it.
  const std::string& ConnectionName() const { return connectionName_; }

 protected:
  explicit TCustomConnection(TComponent* owner);

 private:
  TDbLocation location_;
  std::string connectionName_;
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

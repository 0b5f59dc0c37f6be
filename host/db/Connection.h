#pragma once
// Database connections: the general connection (SQLite, PostgreSQL, ODBC) and the InterBase-family
// database with its transaction (served by Firebird). Each holds one toolkit connection, found by
// its connection name.
#include <functional>
#include <memory>
#include <string>

#include "db/TlsSettings.h"
#include "rtl/SecretText.h"
#include "vcl/Classes.h"

class QSqlDatabase;
class TDbThread;
struct TDbCall;
class TEngineCancel;
class TEngineReader;

enum class TDbEngine { None, SQLite, PostgreSQL, Firebird, ODBC };
// The SQL dialect a query text is written for.
enum class TSqlDialect { Default, Oracle, MSSQL, InterBase, PostgreSQL };

const char* EngineName(TDbEngine engine);
// The toolkit's driver for the engine; throws EDatabaseError when no engine is given.
const char* DriverName(TDbEngine engine);

// Where a database is and how to reach it, read from a URL: sqlite:PATH,
// postgresql://USER@HOST:PORT/DB[?TLS] (HOST may be a socket directory; TLS the client library's
// settings, as sslmode=verify-full&sslrootcert=FILE), firebird:[USER@]PATH (embedded) or
// firebird://[USER@]HOST[:PORT]/PATH. The password never travels in the URL.
struct TDbLocation {
  TDbEngine engine = TDbEngine::None;
  std::string path;  // SQLite or Firebird file, or the PostgreSQL database name
  std::string host;
  int port = 0;
  std::string user;
  TTlsSettings tls;  // PostgreSQL's
  // Throws EDatabaseError with a clear message for a URL it cannot read, one that carries a
  // password included; no message shows a password.
  static TDbLocation Parse(const std::string& url);
  // The URL without any secret and without its TLS settings, fit to show; Parse reads it back as
  // this location's database.
  std::string Describe() const;
  // The host as the engine's client library takes it: Firebird writes a server's port as
  // HOST/PORT.
  std::string EngineHost() const;
};

// The longest a statement may run, in seconds, for connections opened from now on; 0, the
// default, sets no limit. PostgreSQL applies it itself (statement_timeout, set for the transaction
// of each statement); on SQLite and Firebird the statement is stopped in the engine when the time
// has passed. A statement stopped so fails with an error that says the limit was reached.
void SetQueryTimeout(int seconds);
int QueryTimeout();

// The client library's options of a PostgreSQL connection, as the toolkit's driver takes them
// (NAME=VALUE;...): its time limits and keepalives, and the TLS settings with the mode that
// TTlsSettings::ModeFor gives.
std::string PostgreSqlOptions(const TDbLocation& location);

// Each connection lives on a thread of its own, where it opens, runs its statements and closes;
// the window thread waits for each of them serving its events (BusyWait.h).
class TCustomConnection : public TComponent {
  VCL_DECLARE_CLASS(TCustomConnection)
 public:
  ~TCustomConnection() override;
  bool Connected() const;
  // Opens the database and reads from it once, so that a file that is no database, or that
  // another program holds locked, is refused here. Throws EDatabaseError naming the database and
  // giving the engine's reason. A statement may only read, whatever its text and whatever the
  // account may do: SQLite opens the file read-only, refuses a statement that would write and
  // what an authorizer denies (SqliteGuard.h); each PostgreSQL statement runs in a read-only
  // transaction of its own, rolled back after it (PostgreSqlRows.h); on Firebird the statements
  // run in a read-only transaction and only those that read are prepared (FirebirdRows.h). An
  // account that may do what those cannot stop is refused with EDatabaseError saying what it may
  // do (AccountPowers.h). A connection to a Firebird server that is not encrypted (WireCrypt) is
  // refused. The password is kept for reopening the connection, out of core dumps
  // (SecretText.h), and not in the toolkit's connection; it is never shown.
  void Open(const TDbLocation& location, const std::string& password);
  void Close();
  // Runs work on the connection's thread, given the toolkit's name of the connection, and returns
  // when it has ended; meanwhile the calling thread serves its events, and after half a second
  // shows the busy window with caption and Cancelar (none for an empty caption). Before the work,
  // a connection that an earlier statement lost is opened again, once, with the same settings.
  // Throws what work throws (EDatabaseError with the engine's error), EDatabaseError saying so
  // when the statement passed the time limit, and EAbort when the person cancelled: the engine
  // then stopped the statement and the connection serves the next one.
  void Run(const AnsiString& caption, std::function<void(const std::string&)> work);
  // The same run in parts, for work that hands its results over as it goes on (RowChannel.h):
  // Start posts work for call and returns at once; Await waits for the call as Run does, until it
  // has ended or ready() holds, and throws as Run does once it has ended with an error or was
  // cancelled (showCaption false keeps what a busy window that shows says); Abandon stops a call
  // that nobody waits for any more: not yet started, it never runs; running, the engine stops it.
  // Other work waits its turn until the call has ended.
  void Start(const std::shared_ptr<TDbCall>& call, const AnsiString& caption,
             std::function<void(const std::string&)> work);
  void Await(const std::shared_ptr<TDbCall>& call, const AnsiString& caption, bool showCaption,
             const std::function<bool()>& ready);
  void Abandon(const std::shared_ptr<TDbCall>& call);
  // From any thread while connected: whether work waits its turn behind the work that runs.
  bool WorkWaiting() const;
  // Whether the engine stops a statement past the time limit itself, counting all its time until
  // its last row is read (PostgreSQL's statement_timeout), where the host counts only the waits.
  bool EngineTimesStatements() const;
  TDbEngine Engine() const { return location_.engine; }
  const TDbLocation& Location() const { return location_; }
  // The toolkit's name for the open connection; only the host layer uses it.
  const std::string& ConnectionName() const { return connectionName_; }
  // On the connection's thread, inside Run's work: the reader of the engine's own client library
  // over the open connection, or null where only the toolkit's driver reads (ODBC).
  TEngineReader* Reader() const { return reader_.get(); }

 protected:
  explicit TCustomConnection(TComponent* owner);

 private:
  TDbLocation location_;
  TSecretText password_;
  std::string connectionName_;
  bool lost_ = false;  // read and written on the connection's thread
  std::unique_ptr<TDbThread> thread_;
  std::shared_ptr<TEngineCancel> cancel_;
  std::unique_ptr<TEngineReader> reader_;  // made and used on the connection's thread

  // On the connection's thread: opens the driver's connection (Connect), makes the engine's
  // reader over it and refuses an account that may do more than read; on failure the driver's
  // connection is closed again.
  void Attach(QSqlDatabase& db, const TDbLocation& location, const TSecretText& password);
  // On the connection's thread, before a statement: when an earlier statement lost the
  // connection, opens it again. Throws EDatabaseError naming the database when it cannot.
  void ReopenIfLost();
  // On the connection's thread, after a statement failed: asks the driver whether the connection
  // is still there; when it is not, the next statement reopens it.
  void NoteFailure();
  // Runs work on the connection's thread and returns once it has ended. Past limitMs the work is
  // stopped, and cut, as a statement past its time limit is, and Call then throws EDatabaseError
  // saying timedOut; otherwise it throws what work throws.
  void Call(int limitMs, const std::string& timedOut, std::function<void()> work);
  // Posts work for call on the connection's thread, with the time limit of a statement whose
  // busy window says caption.
  void Post(const std::shared_ptr<TDbCall>& call, const AnsiString& caption,
            std::function<void()> work);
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

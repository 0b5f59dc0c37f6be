#pragma once
// Stops the statement that runs on one connection, from any thread, in the engine itself: SQLite
// through sqlite3_interrupt, PostgreSQL through the client library's cancel request, Firebird
// through fb_cancel_operation. Each statement is armed while it runs, so that a request meant for
// one statement never stops the next: a PostgreSQL request travels on a connection of its own, and
// the session's next statement starts only once the requests on their way have arrived, or once
// the session they were for has been cut.
#include <QVariant>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "db/Connection.h"

typedef struct pg_conn PGconn;

class TEngineCancel {
 public:
  TEngineCancel() = default;
  ~TEngineCancel();
  TEngineCancel(const TEngineCancel&) = delete;
  TEngineCancel& operator=(const TEngineCancel&) = delete;

  // On the connection's thread, once the driver's connection is open (again): driverHandle is
  // the toolkit driver's handle of it. A cut asked for while the statement that opens it had
  // nothing attached (a login under way) cuts it at once.
  void Attach(TDbEngine engine, const QVariant& driverHandle);
  // The same for a PostgreSQL connection as soon as its login has ended, while the driver still
  // opens it; attaching the connection that is attached changes nothing.
  void AttachPostgreSql(PGconn* connection);
  // On the connection's thread, before the driver's connection closes.
  void Detach();
  // Around one statement, on the connection's thread; Arm returns the statement's number, once
  // no cancel request is on its way to the session.
  std::uint64_t Arm();
  void Disarm();
  // Stops statement number `statement` if it still runs; may wait on the network (PostgreSQL and
  // a Firebird server take the request over a connection of their own).
  void Request(std::uint64_t statement);
  // Stops statement number `statement`, if it still runs, by cutting the session's link to the
  // server, for an engine that did not answer Request (a server that stopped): the statement
  // then fails on its thread, which is free again, and the session must be opened anew. An
  // engine in this process has no link to cut.
  void Cut(std::uint64_t statement);
  // Whether a statement was cut since the last call; the connection is then lost.
  bool TakeCut();

 private:
  // A PostgreSQL session as its cancel requests see it; a request on its way keeps it.
  struct TPgSession {
    PGconn* connection = nullptr;
    void* cancel = nullptr;  // PGcancel*: the server's address and the session's key
    int socket = -1;         // the session's link to the server
    int requests = 0;        // cancel requests on their way
    bool cut = false;
    ~TPgSession();
  };

  std::mutex mutex_;
  std::condition_variable requestArrived_;
  TDbEngine engine_ = TDbEngine::None;
  void* sqlite_ = nullptr;  // sqlite3*
  std::shared_ptr<TPgSession> pg_;
  unsigned firebird_ = 0;    // isc_db_handle
  std::uint64_t armed_ = 0;  // the running statement, 0 between statements
  std::uint64_t last_ = 0;
  bool cut_ = false;
  // The running statement was to be cut before anything was attached.
  bool cutAsked_ = false;

  void Release();
  // Under the lock, once attached: a cut asked for earlier is made now.
  void CutIfAsked();
  // Under the lock: cuts the attached session's link; false when there is none to cut.
  bool CutAttached();
};

// Runs request (Request or Cut) about the statement on a thread of its own, since it may wait on
// the network; nothing for statement 0, which never ran.
void SendApart(const std::shared_ptr<TEngineCancel>& engine,
               void (TEngineCancel::*request)(std::uint64_t), std::uint64_t statement);

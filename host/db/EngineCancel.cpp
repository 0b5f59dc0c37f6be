#include "db/EngineCancel.h"

#include <ibase.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <sys/socket.h>

#include <thread>
#include <utility>

#include "db/DriverHandle.h"

namespace {
// Asks the engine to stop what runs on the attachment: raise ends the statement with an error,
// abort ends the attachment.
void CancelFirebird(isc_db_handle handle, ISC_USHORT option) {
  ISC_STATUS_ARRAY status;
  fb_cancel_operation(status, &handle, option);
}
}  // namespace

TEngineCancel::TPgSession::~TPgSession() {
  if (cancel) PQfreeCancel(static_cast<PGcancel*>(cancel));
}

TEngineCancel::~TEngineCancel() {
  Release();
}

void TEngineCancel::Attach(TDbEngine engine, const QVariant& driverHandle) {
  if (engine == TDbEngine::PostgreSQL) {
    AttachPostgreSql(DriverHandleAs<PGconn*>(driverHandle, "pg_conn*"));
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  Release();
  engine_ = engine;
  if (engine == TDbEngine::SQLite) sqlite_ = DriverHandleAs<sqlite3*>(driverHandle, "sqlite3*");
  if (engine == TDbEngine::Firebird) firebird_ = FirebirdDriverHandle(driverHandle);
  CutIfAsked();
}

void TEngineCancel::AttachPostgreSql(PGconn* connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (pg_ && pg_->connection == connection) return;
  Release();
  engine_ = TDbEngine::PostgreSQL;
  if (connection) {
    // The cancel object holds the server's address and the session's key; made here, on the
    // connection's thread, it is then used from any thread.
    pg_ = std::make_shared<TPgSession>();
    pg_->connection = connection;
    pg_->cancel = PQgetCancel(connection);
    pg_->socket = PQsocket(connection);
  }
  CutIfAsked();
}

void TEngineCancel::Detach() {
  std::lock_guard<std::mutex> lock(mutex_);
  Release();
}

void TEngineCancel::Release() {
  // A request still on its way keeps its session's cancel object until it returns.
  pg_.reset();
  sqlite_ = nullptr;
  firebird_ = 0;
  engine_ = TDbEngine::None;
}

std::uint64_t TEngineCancel::Arm() {
  std::unique_lock<std::mutex> lock(mutex_);
  // A request that arrived late would stop this statement in the same session; one for a session
  // that was cut reaches nothing of the next.
  requestArrived_.wait(lock, [this] { return !pg_ || pg_->requests == 0 || pg_->cut; });
  armed_ = ++last_;
  return armed_;
}

void TEngineCancel::Disarm() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = 0;
  cutAsked_ = false;
}

void TEngineCancel::Request(std::uint64_t statement) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (statement == 0 || armed_ != statement) return;
  switch (engine_) {
    case TDbEngine::SQLite:
      if (sqlite_) sqlite3_interrupt(static_cast<sqlite3*>(sqlite_));
      break;
    case TDbEngine::PostgreSQL:
      if (pg_ && pg_->cancel) {
        // Sent without the lock: a server that stopped answering never answers the request, and
        // the statement it was for must still be able to end, by a cut.
        const std::shared_ptr<TPgSession> session = pg_;
        ++session->requests;
        lock.unlock();
        char reason[256];
        PQcancel(static_cast<PGcancel*>(session->cancel), reason, sizeof reason);
        lock.lock();
        --session->requests;
        requestArrived_.notify_all();
      }
      break;
    case TDbEngine::Firebird:
      // Held through the request: the statement cannot end and the handle close under it.
      if (firebird_) CancelFirebird(firebird_, fb_cancel_raise);
      break;
    case TDbEngine::ODBC:
    case TDbEngine::None:
      break;
  }
}

void TEngineCancel::Cut(std::uint64_t statement) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (statement == 0 || armed_ != statement) return;
  if (!CutAttached()) cutAsked_ = true;
}

void TEngineCancel::CutIfAsked() {
  if (armed_ != 0 && cutAsked_ && CutAttached()) cutAsked_ = false;
}

bool TEngineCancel::CutAttached() {
  switch (engine_) {
    case TDbEngine::PostgreSQL:
      // Over TCP the client library's wait ends at once; on a Unix socket only when the server
      // writes again. Either way the session is opened again before the next statement. The
      // descriptor stays the library's to close.
      if (!pg_ || pg_->socket < 0) return false;
      shutdown(pg_->socket, SHUT_RDWR);
      pg_->cut = true;
      cut_ = true;
      requestArrived_.notify_all();
      return true;
    case TDbEngine::Firebird:
      if (!firebird_) return false;
      CancelFirebird(firebird_, fb_cancel_abort);
      cut_ = true;
      return true;
    case TDbEngine::SQLite:
    case TDbEngine::ODBC:
    case TDbEngine::None:
      break;
  }
  return false;
}

bool TEngineCancel::TakeCut() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(cut_, false);
}

void SendApart(const std::shared_ptr<TEngineCancel>& engine,
               void (TEngineCancel::*request)(std::uint64_t), std::uint64_t statement) {
  if (statement == 0 || !engine) return;
  std::thread([engine, request, statement] { (engine.get()->*request)(statement); }).detach();
}

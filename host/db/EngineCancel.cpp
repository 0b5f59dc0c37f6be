#include "db/EngineCancel.h"

#include <ibase.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "db/DriverHandle.h"

TEngineCancel::~TEngineCancel() {
  Release();
}

void TEngineCancel::Attach(TDbEngine engine, const QVariant& driverHandle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Release();
  engine_ = engine;
  switch (engine) {
    case TDbEngine::SQLite:
      sqlite_ = DriverHandleAs<sqlite3*>(driverHandle, "sqlite3*");
      break;
    case TDbEngine::PostgreSQL:
      // The cancel object holds the server's address and the session's key; made here, on the
      // connection's thread, it is then used from any thread.
      if (PGconn* connection = DriverHandleAs<PGconn*>(driverHandle, "pg_conn*")) {
        pgCancel_ = PQgetCancel(connection);
      }
      break;
    case TDbEngine::Firebird:
      firebird_ = FirebirdDriverHandle(driverHandle);
      break;
    case TDbEngine::ODBC:
    case TDbEngine::None:
      break;
  }
}

void TEngineCancel::Detach() {
  std::lock_guard<std::mutex> lock(mutex_);
  Release();
}

void TEngineCancel::Release() {
  if (pgCancel_) PQfreeCancel(static_cast<PGcancel*>(pgCancel_));
  pgCancel_ = nullptr;
  sqlite_ = nullptr;
  firebird_ = 0;
  engine_ = TDbEngine::None;
}

std::uint64_t TEngineCancel::Arm() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = ++last_;
  return armed_;
}

void TEngineCancel::Disarm() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = 0;
}

void TEngineCancel::Request(std::uint64_t statement) {
  // Held through the request: the statement cannot end and the handle close under it.
  std::lock_guard<std::mutex> lock(mutex_);
  if (statement == 0 || armed_ != statement) return;
  switch (engine_) {
    case TDbEngine::SQLite:
      if (sqlite_) sqlite3_interrupt(static_cast<sqlite3*>(sqlite_));
      break;
    case TDbEngine::PostgreSQL:
      if (pgCancel_) {
        char reason[256];
        PQcancel(static_cast<PGcancel*>(pgCancel_), reason, sizeof reason);
      }
      break;
    case TDbEngine::Firebird:
      if (firebird_) {
        ISC_STATUS_ARRAY status;
        isc_db_handle handle = firebird_;
        fb_cancel_operation(status, &handle, fb_cancel_raise);
      }
      break;
    case TDbEngine::ODBC:
    case TDbEngine::None:
      break;
  }
}

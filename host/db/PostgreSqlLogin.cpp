#include "db/PostgreSqlLogin.h"

#include <libpq-fe.h>

#include <stdexcept>
#include <utility>

#include "db/EngineClients.h"

namespace {
thread_local TPostgreSqlLoginWatch* current = nullptr;

using TConnect = PGconn* (*)(const char*);

// The client library's own login. The connection that calls it has loaded the library.
TConnect ClientLibraryConnect() {
  static const auto connect = []() -> TConnect {
    try {
      return reinterpret_cast<TConnect>(PostgreSqlClient().Function("PQconnectdb"));
    } catch (const std::runtime_error&) {
      return nullptr;
    }
  }();
  return connect;
}
}  // namespace

TPostgreSqlLoginWatch::TPostgreSqlLoginWatch(std::function<void(PGconn*)> onLogin)
    : onLogin_(std::move(onLogin)), outer_(current) {
  current = this;
}

TPostgreSqlLoginWatch::~TPostgreSqlLoginWatch() {
  current = outer_;
}

void TPostgreSqlLoginWatch::Seen(PGconn* connection) {
  if (current && connection && PQstatus(connection) == CONNECTION_OK) current->onLogin_(connection);
}

// The program loads this library at its start and the client library only later, with the
// toolkit's driver, so the dynamic linker finds this definition first when it binds the driver,
// and the driver logs in through it. The never_waits_silent-postgresql test fails if it ever does
// not.
extern "C" PGconn* PQconnectdb(const char* conninfo) {
  const TConnect connect = ClientLibraryConnect();
  if (!connect) return nullptr;
  PGconn* const connection = connect(conninfo);
  TPostgreSqlLoginWatch::Seen(connection);
  return connection;
}

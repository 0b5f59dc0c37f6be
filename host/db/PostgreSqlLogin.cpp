#include "db/PostgreSqlLogin.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <utility>

namespace {
thread_local TPostgreSqlLoginWatch* current = nullptr;

using TConnect = PGconn* (*)(const char*);

// The client library's own login, found past this library in the order the symbols are looked up.
TConnect ClientLibraryConnect() {
  static const auto connect = reinterpret_cast<TConnect>(dlsym(RTLD_NEXT, "PQconnectdb"));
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

// The program loads this library before the client library it depends on, so the dynamic linker
// finds this definition first when it binds the toolkit's driver, loaded later, and the driver
// logs in through it. The never_waits_silent-postgresql test fails if it ever does not.
extern "C" PGconn* PQconnectdb(const char* conninfo) {
  const TConnect connect = ClientLibraryConnect();
  if (!connect) return nullptr;
  PGconn* const connection = connect(conninfo);
  TPostgreSqlLoginWatch::Seen(connection);
  return connection;
}

/*
 * Puts an authorizer callback on a SQLite connection, after switching extension loading off, so
 * that SQLite asks Authorize about each action while it compiles a statement and fails the
 * statement on a denial.
 */
#include "db/SqliteGuard.h"

#include <sqlite3.h>
#include <strings.h>

#include "rtl/Exceptions.h"

namespace {
// The pragmas that only describe the schema; each reads what its argument names.
constexpr const char* kDescribingPragmas[] = {"table_info",      "table_xinfo", "table_list",
                                              "index_list",      "index_info",  "index_xinfo",
                                              "foreign_key_list"};

bool Named(const char* name, const char* expected) {
  return name && strcasecmp(name, expected) == 0;
}

bool DescribingPragma(const char* name) {
  for (const char* pragma : kDescribingPragmas) {
    if (Named(name, pragma)) return true;
  }
  return false;
}

int Authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      return DescribingPragma(first) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_FUNCTION:
      return Named(second, "load_extension") ? SQLITE_DENY : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}
}  // namespace

void GuardSqliteConnection(sqlite3* db) {
  if (sqlite3_enable_load_extension(db, 0) != SQLITE_OK ||
      sqlite3_set_authorizer(db, &Authorize, nullptr) != SQLITE_OK) {
    throw EDatabaseError(AnsiString::FromUtf8(sqlite3_errmsg(db)));
  }
}

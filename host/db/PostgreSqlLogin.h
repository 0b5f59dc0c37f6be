#pragma once
// The toolkit's PostgreSQL driver logs in and then runs statements of its own, all inside
// QSqlDatabase::open, through the client library's blocking calls: a server that stops answering
// right after the login would hold that open with no end, and nothing outside could reach the
// connection to cut it. The host therefore stands between the driver and the client library's
// PQconnectdb, which the driver calls to log in, and hands the new connection to whoever watches
// logins on the thread, before the driver's first statement.
#include <functional>

typedef struct pg_conn PGconn;

// While it lives, each PostgreSQL connection that a login on this thread makes is handed to
// onLogin (on this thread, as soon as the login has ended well).
class TPostgreSqlLoginWatch {
 public:
  explicit TPostgreSqlLoginWatch(std::function<void(PGconn*)> onLogin);
  ~TPostgreSqlLoginWatch();
  TPostgreSqlLoginWatch(const TPostgreSqlLoginWatch&) = delete;
  TPostgreSqlLoginWatch& operator=(const TPostgreSqlLoginWatch&) = delete;

  // Called by the login itself.
  static void Seen(PGconn* connection);

 private:
  std::function<void(PGconn*)> onLogin_;
  TPostgreSqlLoginWatch* outer_;
};

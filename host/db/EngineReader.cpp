/*
 * Chooses the reader that fits an open driver connection and holds helpers for the readers.
 * MakeEngineReader takes the native handle out of the toolkit's driver and hands it to a reader,
 * which uses the connection but does not close it. The SQLite reader only passes its calls on to
 * functions that work on that handle. A missing handle ends in an exception, while an engine with
 * no reader of its own gives null.
 */
#include "db/EngineReader.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <cstdio>

#include "db/Connection.h"
#include "db/DriverHandle.h"
#include "db/FirebirdRows.h"
#include "db/PostgreSqlRows.h"
#include "db/RowChannel.h"
#include "db/SqliteRows.h"
#include "rtl/Exceptions.h"

namespace {
class TSqliteReader final : public TEngineReader {
 public:
  explicit TSqliteReader(sqlite3* db) : db_(db) {}
  void Read(const AnsiString& sql, const std::vector<TBoundValue>& values, int maxRecords,
            TRowSink& sink) override {
    ReadSqliteRows(db_, sql, values, maxRecords, sink);
  }
  TResultRows Describe(const AnsiString& sql, const std::vector<TBoundValue>&) override {
    return DescribeSqliteStatement(db_, sql);
  }

 private:
  sqlite3* db_;
};

[[noreturn]] void NoHandle(TDbEngine engine) {
  throw EDatabaseError(AnsiString::FromUtf8(std::string("O driver do ") + EngineName(engine) +
                                            " não deu a conexão aberta."));
}
}  // namespace

TResultRows TEngineReader::Read(const AnsiString& sql, const std::vector<TBoundValue>& values,
                                int maxRecords) {
  TRowSink sink;
  Read(sql, values, maxRecords, sink);
  // The rows are a member of a local, which a plain return would copy.
  return std::move(sink.rows);
}

std::unique_ptr<TEngineReader> MakeEngineReader(TDbEngine engine, const QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  switch (engine) {
    case TDbEngine::SQLite:
      if (sqlite3* connection = DriverHandleAs<sqlite3*>(handle, "sqlite3*")) {
        return std::make_unique<TSqliteReader>(connection);
      }
      // NoHandle does not return, so control cannot fall into the next engine's case.
      NoHandle(engine);
    case TDbEngine::PostgreSQL:
      if (PGconn* connection = DriverHandleAs<PGconn*>(handle, "pg_conn*")) {
        return std::make_unique<TPostgreSqlReader>(connection, QueryTimeout());
      }
      NoHandle(engine);
    case TDbEngine::Firebird:
      if (const isc_db_handle database = FirebirdDriverHandle(handle)) {
        return std::make_unique<TFirebirdReader>(database);
      }
      NoHandle(engine);
    case TDbEngine::ODBC:
    case TDbEngine::None:
      break;
  }
  return nullptr;
}

void RefuseWritingStatement() {
  throw EDatabaseError(AnsiString::FromUtf8(
      "O comando pode alterar o banco de dados e não foi executado: o sistema só lê."));
}

TDateTime DateTimeOf(int year, int month, int day, int msecsOfDay) {
  // The day is the whole part and the time its fraction: 43200000 ms, noon, adds 0.5.
  return TDateTime(TDateTime::EncodeDate(year, month, day).Value() + msecsOfDay / 86400000.0);
}

AnsiString TimeOfDayText(int msecsOfDay) {
  const int seconds = msecsOfDay / 1000;
  char text[32];
  // 45296789 ms is 45296 whole seconds, shown as 12:34:56.789; the remainder by 100 holds the
  // hours to two digits.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", seconds / 3600 % 100, seconds / 60 % 60,
                seconds % 60, msecsOfDay % 1000);
  return AnsiString(text);
}

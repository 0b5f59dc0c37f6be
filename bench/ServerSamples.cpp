/*
 * Copies the SQLite sample into PostgreSQL and Firebird databases and returns where a reader can
 * reach them. Both loaders create an empty schema, then pull rows table by table through EachRow,
 * which hands over texts; PostgreSQL takes them as a COPY stream, Firebird as prepared inserts.
 * The Firebird file is kept between runs, and FirebirdServerSample places a copy of it on a
 * server, so FirebirdSampleFile must have made it first. Server addresses come from
 * BACKOFFICE_TEST_ environment variables, and the first failure reported ends the work with a
 * runtime_error.
 */
#include "ServerSamples.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "sample/FirebirdDatabase.h"
#include "sample/SampleDatabase.h"
#include "sample/Schema.h"

namespace {
// The tables that the screen's lookups read.
const char* const kMasterTables[] = {"FILIAL",   "LOJA",         "CAIXA",
                                     "TIPOCONS", "TIPOCONSFILI", "SERVICO",
                                     "CLIENTE",  "CLIENFILIAL",  "TIPOCONSCLI"};

// An unset variable reads as an empty one, so the two Started functions answer false for both.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Calls row with each row's values as texts, in the table's column order.
template <class F>
void EachRow(const std::string& sqliteFile, const sample::Table& table, F row) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(sqliteFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
    sqlite3_close(db);
    throw std::runtime_error("Cannot open " + sqliteFile);
  }
  // Naming the columns fixes their order, which both loaders rely on when they match values by
  // position.
  const std::string sql = "SELECT " + table.ColumnNames().join(", ").toStdString() + " FROM " +
                          table.name.toStdString();
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  const int width = sqlite3_column_count(statement);
  // One buffer serves all rows, so the callback must use or copy the texts before it returns.
  std::vector<std::string> values(static_cast<std::size_t>(width));
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int i = 0; i < width; ++i) {
      // SQLite converts numbers to text here; its pointer lasts only until the next step, so the
      // string takes a copy.
      values[static_cast<std::size_t>(i)] =
          reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
    }
    row(values);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

void Exec(PGconn* connection, const std::string& sql) {
  PGresult* result = PQexec(connection, sql.c_str());
  // The status is read before the result is cleared; the error text can wait, as the connection
  // keeps its own.
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error(sql + ": " + PQerrorMessage(connection));
  }
}

std::string PostgreSqlConninfo(const std::string& database) {
  // libpq takes a host that begins with a slash as the directory of a Unix socket.
  return "host=" + Env("BACKOFFICE_TEST_PG_SOCKET") + " port=" + Env("BACKOFFICE_TEST_PG_PORT") +
         " user=" + Env("BACKOFFICE_TEST_PG_USER") + " dbname=" + database;
}

// Runs work on the Firebird database (a file, or HOST/PORT:FILE on a server) as SYSDBA.
void AsFirebirdAdministrator(const std::string& database, const std::string& password,
                             const std::function<void(QSqlDatabase&)>& work) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "bench-fb-administrator");
    db.setDatabaseName(QString::fromStdString(database));
    db.setUserName("SYSDBA");
    db.setPassword(QString::fromStdString(password));
    if (!db.open()) {
      throw std::runtime_error("Cannot open " + database + ": " +
                               db.lastError().text().toStdString());
    }
    work(db);
    db.close();
  }
  // Qt wants no QSqlDatabase object left on a connection when it is removed, so the block above
  // ends db's life first.
  QSqlDatabase::removeDatabase("bench-fb-administrator");
}

// A text as COPY's text format writes it.
std::string CopyText(const std::string& value) {
  std::string out;
  for (char c : value) {
    // COPY reads a backslash before one of these characters as the character itself. A value of
    // backslash and N goes out with two backslashes and so does not turn into NULL.
    if (c == '\\' || c == '\t' || c == '\n' || c == '\r') out += '\\';
    out += c;
  }
  return out;
}
}  // namespace

bool PostgreSqlStarted() {
  return !Env("BACKOFFICE_TEST_PG_SOCKET").empty();
}

bool FirebirdServerStarted() {
  return !Env("BACKOFFICE_TEST_FB_SERVER").empty();
}

// Makes the database anew at each call. The drop fails while another session is connected to it,
// so connections to an earlier sample must be closed first.
TSampleAddress PostgreSqlSample(const std::string& sqliteFile, bool withSales) {
  // Two names, so that the sample with sales and the one without can stand side by side.
  const std::string name = withSales ? "bench_sales" : "bench_lookup";
  {
    // A database cannot be dropped or created from a connection to itself, so this goes through
    // "postgres".
    PGconn* admin = PQconnectdb(PostgreSqlConninfo("postgres").c_str());
    if (PQstatus(admin) != CONNECTION_OK) {
      const std::string error = PQerrorMessage(admin);
      PQfinish(admin);
      throw std::runtime_error("Cannot reach the test cluster: " + error);
    }
    Exec(admin, "DROP DATABASE IF EXISTS " + name);
    // template0 accepts an encoding other than the cluster's default; template1 may refuse it.
    Exec(admin, "CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0");
    PQfinish(admin);
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "bench-pg-schema");
    db.setHostName(QString::fromStdString(Env("BACKOFFICE_TEST_PG_SOCKET")));
    db.setPort(std::atoi(Env("BACKOFFICE_TEST_PG_PORT").c_str()));
    db.setUserName(QString::fromStdString(Env("BACKOFFICE_TEST_PG_USER")));
    db.setDatabaseName(QString::fromStdString(name));
    if (!db.open()) throw std::runtime_error("Cannot open " + name);
    sample::MakeEmptySchema(db);
    sample::GrantReader(db, kSampleReader);
    db.close();
  }
  QSqlDatabase::removeDatabase("bench-pg-schema");
  PGconn* connection = PQconnectdb(PostgreSqlConninfo(name).c_str());
  // SQLite's texts arrive as UTF-8 bytes and are sent on unconverted.
  Exec(connection, "SET CLIENT_ENCODING TO 'UTF8'");
  std::vector<const char*> tables(std::begin(kMasterTables), std::end(kMasterTables));
  if (withSales) tables.insert(tables.end(), {"VENDA", "ITVENDA"});
  for (const char* tableName : tables) {
    const sample::Table& table = sample::TableNamed(tableName);
    PGresult* started =
        PQexec(connection, ("COPY " + std::string(tableName) + " FROM STDIN").c_str());
    // From here until PQputCopyEnd the connection takes only row data, no other command.
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying)
      throw std::runtime_error("COPY " + std::string(tableName) + ": " +
                               PQerrorMessage(connection));
    EachRow(sqliteFile, table, [&](const std::vector<std::string>& values) {
      std::string line;
      for (std::size_t i = 0; i < values.size(); ++i) {
        // Tabs go between values only: three values give two tabs and then the newline that ends
        // the row.
        line += (i ? "\t" : "") + CopyText(values[i]);
      }
      line += "\n";
      PQputCopyData(connection, line.data(), static_cast<int>(line.size()));
    });
    PQputCopyEnd(connection, nullptr);
    // The server's verdict on the rows comes only now, so a bad value is reported for its table as
    // a whole.
    PGresult* result = PQgetResult(connection);
    const bool copied = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!copied)
      throw std::runtime_error("COPY " + std::string(tableName) + ": " +
                               PQerrorMessage(connection));
  }
  // Gives the planner statistics on the new rows at once, rather than whenever autovacuum gets to
  // them.
  Exec(connection, "ANALYZE");
  PQfinish(connection);
  return {"postgresql://" + std::string(kSampleReader) + "@" + Env("BACKOFFICE_TEST_PG_SOCKET") +
              ":" + Env("BACKOFFICE_TEST_PG_PORT") + "/" + name,
          ""};
}

// Builds the file once, with the lookup tables only. A file already there is returned without a
// look at sqliteFile, so changed sample data needs the old file deleted.
std::string FirebirdSampleFile(const std::string& sqliteFile) {
  std::string file =
      QCoreApplication::applicationDirPath().toStdString() + "/large-sample-lookups.fdb";
  if (std::filesystem::exists(file)) {
    // A file kept from a run that gave the reader no grants gets them.
    AsFirebirdAdministrator(file, "",
                            [](QSqlDatabase& db) { sample::GrantReader(db, kSampleReader); });
    return file;
  }
  // The work goes into a side file that gets the final name only when complete, so an interrupted
  // run leaves nothing the check above would accept. Its leftover is removed here.
  const std::string partial = file + ".partial";
  std::filesystem::remove(partial);
  sample::CreateFirebirdDatabase(partial, "SYSDBA", "");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "bench-fb-sample");
    db.setDatabaseName(QString::fromStdString(partial));
    db.setUserName("SYSDBA");
    if (!db.open()) throw std::runtime_error("Cannot open " + partial);
    sample::MakeEmptySchema(db);
    // One transaction spans the inserts of all tables; without it each row would be committed by
    // itself.
    db.transaction();
    for (const char* tableName : kMasterTables) {
      const sample::Table& table = sample::TableNamed(tableName);
      QSqlQuery insert(db);
      QStringList places;
      // One placeholder a column: three columns give "?, ?, ?". The statement is prepared once a
      // table and run again for each row.
      for (std::size_t i = 0; i < table.columns.size(); ++i) places << "?";
      insert.prepare("INSERT INTO " + table.name + " (" + table.ColumnNames().join(", ") +
                     ") VALUES (" + places.join(", ") + ")");
      EachRow(sqliteFile, table, [&](const std::vector<std::string>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
          insert.bindValue(static_cast<int>(i), QString::fromStdString(values[i]));
        }
        if (!insert.exec()) {
          throw std::runtime_error("INSERT INTO " + std::string(tableName) + ": " +
                                   insert.lastError().text().toStdString());
        }
      });
    }
    db.commit();
    sample::GrantReader(db, kSampleReader);
    db.close();
  }
  // The connection is closed and gone before the file is renamed.
  QSqlDatabase::removeDatabase("bench-fb-sample");
  std::filesystem::rename(partial, file);
  return file;
}

// Overwrites the copy of an earlier run. The server opens the file by the same path, so it must
// see the directory as this process does.
TSampleAddress FirebirdServerSample(const std::string& firebirdFile) {
  const std::string file = Env("BACKOFFICE_TEST_FB_DIR") + "/bench-lookups.fdb";
  std::filesystem::copy_file(firebirdFile, file, std::filesystem::copy_options::overwrite_existing);
  // Held as HOST:PORT, while Firebird wants HOST/PORT:FILE, so the first colon is exchanged for a
  // slash below.
  const std::string server = Env("BACKOFFICE_TEST_FB_SERVER");
  const std::string password = "bench-reader";
  // The grants came with the file; the server knows its users itself.
  AsFirebirdAdministrator(
      server.substr(0, server.find(':')) + "/" + server.substr(server.find(':') + 1) + ":" + file,
      Env("BACKOFFICE_TEST_FB_PASSWORD"), [&](QSqlDatabase& db) {
        QSqlQuery user(db);
        // CREATE OR ALTER lets a repeated run pass when the user exists, and sets the password to
        // the one returned below.
        if (!user.exec(QString::fromStdString("CREATE OR ALTER USER " + std::string(kSampleReader) +
                                              " PASSWORD '" + password + "' USING PLUGIN Srp"))) {
          throw std::runtime_error("The sample's reader on the server: " +
                                   user.lastError().text().toStdString());
        }
      });
  // Nothing is put between server and file, so the path's own leading slash must part them.
  return {"firebird://" + std::string(kSampleReader) + "@" + server + file, password};
}

// The functions of libpq that the host calls, each a call of the client's own (rtl/LibraryOnUse.h).
// PQconnectdb is not among them: the host stands between the toolkit's driver and the client's
// login (PostgreSqlLogin.cpp).
#include <libpq-fe.h>

#include "db/EngineClients.h"

// The one handle to the client, constructed on the first call, once even when threads arrive
// together; PostgreSqlLogin.cpp looks up PQconnectdb through it too.
TLibraryOnUse& PostgreSqlClient() {
  static TLibraryOnUse client("libpq.so.5", "do cliente PostgreSQL");
  return client;
}

// Gives the body a local named function, the client's own function of that name. The body must
// call that local: PQclear written inside PQclear would call this definition again without end.
#define PG_FUNCTION(name) LIBRARY_FUNCTION(PostgreSqlClient, name)

extern "C" {
int PQcancel(PGcancel* cancel, char* errbuf, int errbufsize) {
  PG_FUNCTION(PQcancel);
  return function(cancel, errbuf, errbufsize);
}
void PQclear(PGresult* res) {
  PG_FUNCTION(PQclear);
  function(res);
}
int PQenterPipelineMode(PGconn* conn) {
  PG_FUNCTION(PQenterPipelineMode);
  return function(conn);
}
char* PQerrorMessage(const PGconn* conn) {
  PG_FUNCTION(PQerrorMessage);
  return function(conn);
}
PGresult* PQexec(PGconn* conn, const char* query) {
  PG_FUNCTION(PQexec);
  return function(conn, query);
}
int PQexitPipelineMode(PGconn* conn) {
  PG_FUNCTION(PQexitPipelineMode);
  return function(conn);
}
char* PQfname(const PGresult* res, int field_num) {
  PG_FUNCTION(PQfname);
  return function(res, field_num);
}
void PQfreeCancel(PGcancel* cancel) {
  PG_FUNCTION(PQfreeCancel);
  function(cancel);
}
// Releases what the client allocated, such as the rows of PQgetCopyData and the bytes of
// PQunescapeBytea; free or delete must not replace it.
void PQfreemem(void* ptr) {
  PG_FUNCTION(PQfreemem);
  function(ptr);
}
Oid PQftype(const PGresult* res, int field_num) {
  PG_FUNCTION(PQftype);
  return function(res, field_num);
}
PGcancel* PQgetCancel(PGconn* conn) {
  PG_FUNCTION(PQgetCancel);
  return function(conn);
}
// With async 0 it waits for a row; a positive return is the row's length, -1 the end and -2 an
// error, so a reading loop runs while it is above 0.
int PQgetCopyData(PGconn* conn, char** buffer, int async) {
  PG_FUNCTION(PQgetCopyData);
  return function(conn, buffer, async);
}
// In pipeline mode a null ends one command's results, not the exchange: the next call goes on to
// the following command, and two nulls in a row mean that nothing is left.
PGresult* PQgetResult(PGconn* conn) {
  PG_FUNCTION(PQgetResult);
  return function(conn);
}
int PQgetisnull(const PGresult* res, int tup_num, int field_num) {
  PG_FUNCTION(PQgetisnull);
  return function(res, tup_num, field_num);
}
int PQgetlength(const PGresult* res, int tup_num, int field_num) {
  PG_FUNCTION(PQgetlength);
  return function(res, tup_num, field_num);
}
// The text belongs to res and goes with PQclear. A NULL reads as an empty string here, so
// PQgetisnull must be asked first.
char* PQgetvalue(const PGresult* res, int tup_num, int field_num) {
  PG_FUNCTION(PQgetvalue);
  return function(res, tup_num, field_num);
}
int PQnfields(const PGresult* res) {
  PG_FUNCTION(PQnfields);
  return function(res);
}
int PQntuples(const PGresult* res) {
  PG_FUNCTION(PQntuples);
  return function(res);
}
int PQpipelineSync(PGconn* conn) {
  PG_FUNCTION(PQpipelineSync);
  return function(conn);
}
int PQputCopyEnd(PGconn* conn, const char* errormsg) {
  PG_FUNCTION(PQputCopyEnd);
  return function(conn, errormsg);
}
char* PQresStatus(ExecStatusType status) {
  PG_FUNCTION(PQresStatus);
  return function(status);
}
char* PQresultErrorField(const PGresult* res, int fieldcode) {
  PG_FUNCTION(PQresultErrorField);
  return function(res, fieldcode);
}
char* PQresultErrorMessage(const PGresult* res) {
  PG_FUNCTION(PQresultErrorMessage);
  return function(res);
}
ExecStatusType PQresultStatus(const PGresult* res) {
  PG_FUNCTION(PQresultStatus);
  return function(res);
}
int PQsendDescribePrepared(PGconn* conn, const char* stmt) {
  PG_FUNCTION(PQsendDescribePrepared);
  return function(conn, stmt);
}
int PQsendPrepare(PGconn* conn, const char* stmtName, const char* query, int nParams,
                  const Oid* paramTypes) {
  PG_FUNCTION(PQsendPrepare);
  return function(conn, stmtName, query, nParams, paramTypes);
}
// A null entry in paramValues sends NULL, a null paramTypes leaves the types to the server, and
// resultFormat 0 asks for text.
int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths,
                      const int* paramFormats, int resultFormat) {
  PG_FUNCTION(PQsendQueryParams);
  return function(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                  resultFormat);
}
// In a pipeline it applies to the command whose results come next, so it is called once the
// answers of the earlier commands are read.
int PQsetSingleRowMode(PGconn* conn) {
  PG_FUNCTION(PQsetSingleRowMode);
  return function(conn);
}
int PQsocket(const PGconn* conn) {
  PG_FUNCTION(PQsocket);
  return function(conn);
}
ConnStatusType PQstatus(const PGconn* conn) {
  PG_FUNCTION(PQstatus);
  return function(conn);
}
PGTransactionStatusType PQtransactionStatus(const PGconn* conn) {
  PG_FUNCTION(PQtransactionStatus);
  return function(conn);
}
unsigned char* PQunescapeBytea(const unsigned char* strtext, size_t* retbuflen) {
  PG_FUNCTION(PQunescapeBytea);
  return function(strtext, retbuflen);
}
}

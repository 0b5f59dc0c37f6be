// The functions of Firebird's client that the host and the sample's maker call, each a call of the
// client's own (rtl/LibraryOnUse.h).
#include <ibase.h>

#include "db/EngineClients.h"

TLibraryOnUse& FirebirdClient() {
  // Built on the first call and the same object from then on; the language makes that first
  // construction happen once even when several threads arrive together.
  static TLibraryOnUse client("libfbclient.so.2", "do cliente Firebird");
  return client;
}

// Gives each wrapper below a local called function, the client's function of the given name. The
// name must be the wrapper's own, or the call would go to another entry of the library.
#define FB_FUNCTION(name) LIBRARY_FUNCTION(FirebirdClient, name)

extern "C" {
// The definitions from here on have C linkage and the signatures of ibase.h, so code written
// against that header calls them by the usual names. Arguments and results pass through unchanged,
// and errors stay in the caller's status vector.
ISC_STATUS fb_cancel_operation(ISC_STATUS* status, isc_db_handle* database, ISC_USHORT option) {
  FB_FUNCTION(fb_cancel_operation);
  return function(status, database, option);
}
// Moves the caller's status pointer on by one message per call and gives 0 when none is left,
// which is what ends the loop in Fail.
ISC_LONG fb_interpret(ISC_SCHAR* buffer, unsigned int size, const ISC_STATUS** status) {
  FB_FUNCTION(fb_interpret);
  return function(buffer, size, status);
}
// Reaching for this function would need the library, so ShutDownDatabaseEngines first asks whether
// it is in the process.
int fb_shutdown(unsigned int timeout, const int reason) {
  FB_FUNCTION(fb_shutdown);
  return function(timeout, reason);
}
ISC_STATUS isc_close_blob(ISC_STATUS* status, isc_blob_handle* blob) {
  FB_FUNCTION(isc_close_blob);
  return function(status, blob);
}
ISC_STATUS isc_attach_database(ISC_STATUS* status, short nameLength, const ISC_SCHAR* name,
                               isc_db_handle* database, short parametersLength,
                               const ISC_SCHAR* parameters) {
  FB_FUNCTION(isc_attach_database);
  return function(status, nameLength, name, database, parametersLength, parameters);
}
// The handle goes by address because the client clears it on success; after a failure it still
// names the transaction, which can then be rolled back.
ISC_STATUS isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* transaction) {
  FB_FUNCTION(isc_commit_transaction);
  return function(status, transaction);
}
ISC_STATUS isc_database_info(ISC_STATUS* status, isc_db_handle* database, short itemsLength,
                             const ISC_SCHAR* items, short bufferLength, ISC_SCHAR* buffer) {
  FB_FUNCTION(isc_database_info);
  return function(status, database, itemsLength, items, bufferLength, buffer);
}
ISC_STATUS isc_detach_database(ISC_STATUS* status, isc_db_handle* database) {
  FB_FUNCTION(isc_detach_database);
  return function(status, database);
}
ISC_STATUS isc_drop_database(ISC_STATUS* status, isc_db_handle* database) {
  FB_FUNCTION(isc_drop_database);
  return function(status, database);
}
ISC_STATUS isc_dsql_allocate_statement(ISC_STATUS* status, isc_db_handle* database,
                                       isc_stmt_handle* statement) {
  FB_FUNCTION(isc_dsql_allocate_statement);
  return function(status, database, statement);
}
// Reports the full number of columns even when the area has room for fewer, so a caller can
// enlarge the area and ask again.
ISC_STATUS isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short version,
                             XSQLDA* columns) {
  FB_FUNCTION(isc_dsql_describe);
  return function(status, statement, version, columns);
}
// Does for the statement's places what isc_dsql_describe does for its columns.
ISC_STATUS isc_dsql_describe_bind(ISC_STATUS* status, isc_stmt_handle* statement,
                                  unsigned short version, XSQLDA* places) {
  FB_FUNCTION(isc_dsql_describe_bind);
  return function(status, statement, version, places);
}
ISC_STATUS isc_dsql_execute(ISC_STATUS* status, isc_tr_handle* transaction,
                            isc_stmt_handle* statement, unsigned short version,
                            const XSQLDA* places) {
  FB_FUNCTION(isc_dsql_execute);
  return function(status, transaction, statement, version, places);
}
// Fills the one row of a procedure directly, with no cursor to fetch from or to close.
ISC_STATUS isc_dsql_execute2(ISC_STATUS* status, isc_tr_handle* transaction,
                             isc_stmt_handle* statement, unsigned short version,
                             const XSQLDA* places, const XSQLDA* columns) {
  FB_FUNCTION(isc_dsql_execute2);
  return function(status, transaction, statement, version, places, columns);
}
ISC_STATUS isc_dsql_execute_immediate(ISC_STATUS* status, isc_db_handle* database,
                                      isc_tr_handle* transaction, unsigned short length,
                                      const ISC_SCHAR* text, unsigned short dialect,
                                      const XSQLDA* places) {
  FB_FUNCTION(isc_dsql_execute_immediate);
  return function(status, database, transaction, length, text, dialect, places);
}
// Beside success and failure there is a third result, 100, for the end of the rows.
ISC_STATUS isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short version,
                          const XSQLDA* columns) {
  FB_FUNCTION(isc_dsql_fetch);
  return function(status, statement, version, columns);
}
// The option decides how much goes: DSQL_close ends only the cursor and keeps the statement
// prepared, DSQL_drop ends the statement itself.
ISC_STATUS isc_dsql_free_statement(ISC_STATUS* status, isc_stmt_handle* statement,
                                   unsigned short option) {
  FB_FUNCTION(isc_dsql_free_statement);
  return function(status, statement, option);
}
// A length of 0 tells the client that the text ends at its zero byte.
ISC_STATUS isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* transaction,
                            isc_stmt_handle* statement, unsigned short length,
                            const ISC_SCHAR* text, unsigned short dialect, XSQLDA* columns) {
  FB_FUNCTION(isc_dsql_prepare);
  return function(status, transaction, statement, length, text, dialect, columns);
}
ISC_STATUS isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle* statement, short itemsLength,
                             const ISC_SCHAR* items, short bufferLength, ISC_SCHAR* buffer) {
  FB_FUNCTION(isc_dsql_sql_info);
  return function(status, statement, itemsLength, items, bufferLength, buffer);
}
// A result other than 0 need not be a failure: the status also tells of a segment that did not fit
// the buffer and of the blob's end.
ISC_STATUS isc_get_segment(ISC_STATUS* status, isc_blob_handle* blob, unsigned short* length,
                           unsigned short bufferLength, ISC_SCHAR* buffer) {
  FB_FUNCTION(isc_get_segment);
  return function(status, blob, length, bufferLength, buffer);
}
ISC_STATUS isc_open_blob2(ISC_STATUS* status, isc_db_handle* database, isc_tr_handle* transaction,
                          isc_blob_handle* blob, ISC_QUAD* id, ISC_USHORT parametersLength,
                          const ISC_UCHAR* parameters) {
  FB_FUNCTION(isc_open_blob2);
  return function(status, database, transaction, blob, id, parametersLength, parameters);
}
ISC_STATUS isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* transaction) {
  FB_FUNCTION(isc_rollback_transaction);
  return function(status, transaction);
}
// Reads the low byte first whatever the machine's own order: the bytes 4 and 0 give 4.
ISC_LONG isc_vax_integer(const ISC_SCHAR* bytes, short length) {
  FB_FUNCTION(isc_vax_integer);
  return function(bytes, length);
}
}

ISC_STATUS StartFirebirdTransaction(ISC_STATUS* status, isc_tr_handle* transaction,
                                    isc_db_handle* database, unsigned short length,
                                    const ISC_SCHAR* parameters) {
  FB_FUNCTION(isc_start_transaction);
  // The 1 is the number of databases, and one group of handle address, parameter length and
  // parameters follows for it. The count and the groups must agree, since the compiler cannot
  // check a variable list.
  return function(status, transaction, 1, database, length, parameters);
}

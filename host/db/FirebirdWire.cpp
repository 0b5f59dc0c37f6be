/*
 * Asks the attachment for its connection flags in one information call and tests the encryption
 * bit; an answer that cannot be read throws instead of counting as unencrypted.
 */
#include "db/FirebirdWire.h"

#include <ibase.h>

#include "db/DriverHandle.h"
#include "rtl/Exceptions.h"

bool FirebirdWireEncrypted(const QVariant& driverHandle) {
  isc_db_handle handle = FirebirdDriverHandle(driverHandle);
  const char items[] = {static_cast<char>(fb_info_conn_flags), isc_info_end};
  char answer[16] = {};
  ISC_STATUS_ARRAY status;
  const bool answered =
      isc_database_info(status, &handle, sizeof items, items, sizeof answer, answer) == 0;
  // The answer: the item, the length of its value in two bytes, the value.
  const ISC_LONG length = answered ? isc_vax_integer(answer + 1, 2) : 0;
  // A call that succeeds can still answer with another item, such as isc_info_error, and a value
  // longer than 4 bytes would not fit ISC_LONG.
  if (!answered || answer[0] != items[0] || length < 1 || length > 4) {
    char line[512] = "a conexão não diz se é cifrada";
    const ISC_STATUS* cursor = status;
    if (status[1] != 0) fb_interpret(line, sizeof line, &cursor);
    throw EDatabaseError(AnsiString::FromUtf8(line));
  }
  const ISC_LONG flags = isc_vax_integer(answer + 3, static_cast<short>(length));
  return (flags & isc_dpb_addr_flag_conn_encrypted) != 0;
}

/*
 * Throws the silent abort, so a call to it never returns.
 */
#include "rtl/Exceptions.h"

void Abort() {
  throw EAbort();
}

#include "db/EngineShutdown.h"

#include <ibase.h>

#include "db/EngineClients.h"

void ShutDownDatabaseEngines() {
  // A process that opened no Firebird database has not loaded the client, and has nothing to end.
  if (FirebirdClient().InProcess()) fb_shutdown(0, fb_shutrsn_app_stopped);
}

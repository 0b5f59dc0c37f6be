#include "db/EngineShutdown.h"

#include <ibase.h>

void ShutDownDatabaseEngines() {
  // Harmless when no Firebird database was opened: the client then has nothing to end.
  fb_shutdown(0, fb_shutrsn_app_stopped);
}

#pragma once
// The window thread's side of a call to a connection's thread: it serves its events while the
// call runs, holding input, so windows keep painting and timers keep firing. After half a second
// a busy window over the screen shows what runs, the time elapsed and Cancelar.
#include <cstdint>
#include <functional>
#include <memory>

#include "db/DbThread.h"
#include "rtl/AnsiString.h"

struct TBusyWaitSettings {
  AnsiString caption;   // what runs, as "Consultando cliente..."; empty shows no busy window
  int timeLimitMs = 0;  // past it the statement is stopped as timed out; 0 sets no limit
  // Stops the engine's statement of that number; runs on a thread of its own, since a request
  // may wait on the network.
  std::function<void(std::uint64_t)> cancel;
};

// Returns once the call is done, or, when the engine does not stop within kCancelGraceMs of a
// cancel, leaves the call to end on its own thread. Throws EAbort when the person cancelled.
void WaitForCall(const std::shared_ptr<TDbCall>& call, const TBusyWaitSettings& settings);

constexpr int kBusyWindowDelayMs = 500;
constexpr int kCancelGraceMs = 2000;

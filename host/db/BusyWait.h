#pragma once
// The window thread's side of a call to a connection's thread: it serves its events while the
// call runs, so windows keep painting, timers keep firing and the main window answers, while
// input to the window of the code that waits is held. After half a second a busy window over it
// shows what runs, the time elapsed and Cancelar (BusyRun.h); a wait inside a longer action (a
// report's query before its layout) shows in that action's window.
#include <memory>

#include "db/BusyRun.h"
#include "db/DbThread.h"
#include "db/EngineCancel.h"
#include "rtl/AnsiString.h"

struct TBusyWaitSettings {
  AnsiString caption;  // what runs, as "Consultando cliente..."; empty shows no busy window
  // Whether a busy window that shows already says caption; false for a wait that goes on with a
  // step under way, which keeps what the window says.
  bool showCaption = true;
  // Once the call's waits together pass it, the statement is stopped as timed out; 0 sets no limit.
  int timeLimitMs = 0;
  // What stops the statement: its Request first, then, when the engine did not stop it within
  // kCancelGraceMs, its Cut; each on a thread of its own, since they may wait on the network.
  std::shared_ptr<TEngineCancel> engine;
};

// Returns once the call is done, or once ready() holds when ready is not empty (a call that hands
// its results over as it goes on); once cancelled or past its time limit, also when the call had
// not started yet (it then never runs) or when the engine did not stop it within kCancelGraceMs
// (the statement is then cut, and ends on its own thread). Throws EAbort when the person
// cancelled.
void WaitForCall(const std::shared_ptr<TDbCall>& call, const TBusyWaitSettings& settings,
                 const std::function<bool()>& ready = {});

constexpr int kCancelGraceMs = 2000;

#include "db/DbThread.h"

#include <QAbstractEventDispatcher>
#include <chrono>
#include <thread>

namespace {
// How long a thread stays awake for what it waits on before it sleeps: a thread put to sleep is
// woken again only when the scheduler gets to it, and on a busy machine that takes longer than a
// small lookup itself.
constexpr std::chrono::microseconds kAwake{1000};

// Waits awake until ready() or kAwake has passed, giving the processor to any other thread that
// wants it meanwhile; returns ready().
template <class F>
bool StayAwakeFor(F ready) {
  const auto until = std::chrono::steady_clock::now() + kAwake;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= until) return ready();
    std::this_thread::yield();
  }
  return true;
}
}  // namespace

TDbThread::TDbThread() : context_(new QObject) {
  thread_.setObjectName("database");
  context_->moveToThread(&thread_);
  thread_.start();
}

TDbThread::~TDbThread() {
  // Quits after what is queued: the quit request is queued behind it.
  Post([this] { thread_.quit(); });
  thread_.wait();
  delete context_;
}

void TDbThread::Post(std::function<void()> work) {
  ++queued_;
  QMetaObject::invokeMethod(
      context_,
      [this, work = std::move(work)] {
        --queued_;
        work();
        // Lookups come in runs: the next one, posted soon after, finds the thread awake.
        StayAwakeFor([this] { return queued_ > 0; });
      },
      Qt::QueuedConnection);
}

void TDbCall::Finish() {
  done = true;
  Wake();
}

void TDbCall::Wake() {
  QThread* const waitingThread = waiter;
  // Taken once what the waiting thread looks for has changed, so that a wait that looked before
  // the change is already asleep and hears the notice.
  { const std::lock_guard<std::mutex> lock(mutex_); }
  finished_.notify_all();
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(waitingThread)) {
    dispatcher->wakeUp();
  }
}

bool TDbCall::WaitQuietly(int ms, const std::function<bool()>& ready) {
  const auto over = [this, &ready] { return done.load() || (ready && ready()); };
  if (StayAwakeFor(over)) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  return finished_.wait_for(lock, std::chrono::milliseconds(ms), over);
}

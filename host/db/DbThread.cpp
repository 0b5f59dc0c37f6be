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
  if (ready()) return true;
  const auto until = std::chrono::steady_clock::now() + kAwake;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= until) return ready();
    std::this_thread::yield();
  }
  return true;
}
}  // namespace

TDbThread::TDbThread() : thread_(QThread::create([this] { Serve(); })) {
  thread_->setObjectName("database");
  thread_->start();
}

TDbThread::~TDbThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  posted_.notify_one();
  thread_->wait();
}

void TDbThread::Post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
  }
  // Counted once the lock is free again: the thread, awake, takes the work without having to
  // sleep on the lock first.
  ++queued_;
  posted_.notify_one();
}

void TDbThread::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    posted_.wait(lock, [this] { return !queue_.empty() || ending_; });
    if (queue_.empty()) return;
    {
      const std::function<void()> work = std::move(queue_.front());
      queue_.pop_front();
      --queued_;
      lock.unlock();
      work();
    }
    // Lookups come in runs: the next one, posted soon after, finds the thread awake.
    StayAwakeFor([this] { return queued_ > 0; });
    lock.lock();
  }
}

void TDbCall::Finish() {
  done = true;
  Wake();
}

void TDbCall::Wake() {
  // Taken once what the waiting thread looks for has changed, so that a wait that looked before
  // the change is already asleep and hears the notice.
  { const std::lock_guard<std::mutex> lock(mutex_); }
  finished_.notify_all();
  // Either this sees the waiting thread serving its events, or that thread sees what changed
  // before it serves them.
  if (!servingEvents_) return;
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(waiter)) {
    dispatcher->wakeUp();
  }
}

bool TDbCall::WaitQuietly(int ms, const std::function<bool()>& ready) {
  const auto over = [this, &ready] { return done.load() || (ready && ready()); };
  if (StayAwakeFor(over)) return true;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (finished_.wait_for(lock, std::chrono::milliseconds(ms), over)) return true;
  }
  servingEvents_ = true;
  return over();
}

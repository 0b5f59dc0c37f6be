#pragma once
// The thread that owns one connection of the toolkit (a connection belongs to the thread that
// opened it), and one piece of work handed to it as both threads see it.
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class TDbThread {
 public:
  TDbThread();
  // Ends the thread once the work posted to it has ended.
  ~TDbThread();
  TDbThread(const TDbThread&) = delete;
  TDbThread& operator=(const TDbThread&) = delete;
  // Runs work on the thread, after the work posted before it; after each, the thread stays awake
  // a millisecond for the next. Any thread may post.
  void Post(std::function<void()> work);
  // From any thread: whether work posted waits for the work that runs.
  bool WorkWaiting() const { return queued_ > 0; }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;  // under mutex_
  bool ending_ = false;                      // under mutex_
  // The queue's length as the thread awake sees it without the lock; counted after the lock.
  std::atomic<int> queued_{0};
  std::unique_ptr<QThread> thread_;

  // The thread's own loop: runs the work in the order posted, until the end is asked and nothing
  // is left.
  void Serve();
};

struct TDbCall {
  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
  std::atomic<bool> timedOut{false};
  std::atomic<std::uint64_t> statement{0};  // the engine's statement, once it runs
  std::exception_ptr error;                 // written before done
  QThread* waiter = QThread::currentThread();
  qint64 waitedMs = 0;  // how long the waiting thread has waited for it, all waits together

  // On the connection's thread: the work has ended; the waiting thread wakes.
  void Finish();
  // On the connection's thread: the work has handed something over; the waiting thread wakes.
  void Wake();
  // On the waiting thread: waits up to ms milliseconds serving nothing; true once done or once
  // ready() holds (ready may be empty). When it returns false, the waiting thread serves its
  // events until then: Finish and Wake from then on also wake its event loop.
  bool WaitQuietly(int ms, const std::function<bool()>& ready = {});

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  std::atomic<bool> servingEvents_{false};
};

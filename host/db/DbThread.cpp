#include "db/DbThread.h"

#include <QAbstractEventDispatcher>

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
  QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

void TDbCall::Finish() {
  QThread* const waitingThread = waiter;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done = true;
  }
  finished_.notify_all();
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(waitingThread)) {
    dispatcher->wakeUp();
  }
}

bool TDbCall::WaitQuietly(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return finished_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done.load(); });
}

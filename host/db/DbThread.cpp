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
  done = true;
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(waitingThread)) {
    dispatcher->wakeUp();
  }
}

// The connection's thread as its callers see it: work posted from any number of threads runs one
// piece at a time, each poster's in the order it was posted, on the one thread; the thread ends
// only once everything queued has run; a waiter that went on to serve its events is woken when
// the work ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "db/DbThread.h"

namespace {
TEST(DbThread, WorkFromSeveralThreadsRunsAloneInEachPostersOrderOnOneThread) {
  constexpr int kPosters = 6;
  constexpr int kEach = 400;
  std::vector<std::pair<int, int>> ran;  // written by the connection's thread only
  std::atomic<int> running{0};
  std::atomic<int> mostAtOnce{0};
  std::atomic<QThread*> runner{nullptr};
  std::atomic<bool> oneThread{true};
  {
    TDbThread thread;
    std::vector<std::thread> posters;
    posters.reserve(kPosters);
    for (int poster = 0; poster < kPosters; ++poster) {
      posters.emplace_back([&, poster] {
        for (int i = 0; i < kEach; ++i) {
          thread.Post([&, poster, i] {
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            QThread* expected = nullptr;
            if (!runner.compare_exchange_strong(expected, QThread::currentThread()) &&
                expected != QThread::currentThread()) {
              oneThread = false;
            }
            ran.emplace_back(poster, i);
            --running;
          });
          // Some posts find the thread awake, some find it asleep.
          if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
      });
    }
    for (std::thread& poster : posters) poster.join();
  }
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kPosters * kEach));
  EXPECT_EQ(mostAtOnce, 1);
  EXPECT_TRUE(oneThread);
  EXPECT_NE(runner.load(), QThread::currentThread());
  std::vector<int> next(kPosters, 0);
  for (const auto& [poster, i] : ran) {
    ASSERT_EQ(i, next[static_cast<std::size_t>(poster)]) << "poster " << poster;
    ++next[static_cast<std::size_t>(poster)];
  }
}

TEST(DbThread, EndsOnlyOnceTheWorkStillQueuedHasRun) {
  constexpr int kQueued = 100;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<int> ran;
  std::thread releaser;
  {
    TDbThread thread;
    thread.Post([released] { released.wait(); });
    for (int i = 0; i < kQueued; ++i) thread.Post([&ran, i] { ran.push_back(i); });
    // The first piece still holds the thread when it is asked to end.
    releaser = std::thread([&release] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      release.set_value();
    });
  }
  releaser.join();
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kQueued));
  for (int i = 0; i < kQueued; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
}

// How a call's waiter learns that the work ended.
struct TWakeCase {
  const char* name;
  int finishAfterMs;  // when the work ends, after the waiter began
  int quietMs;        // how long the waiter waits serving nothing
};

void PrintTo(const TWakeCase& c, std::ostream* out) {
  *out << c.name;
}

class CallWake : public ::testing::TestWithParam<TWakeCase> {};

TEST_P(CallWake, TheWaiterSeesTheEndWhereverItWaits) {
  const TWakeCase& c = GetParam();
  // A timer that would end a wait that nothing woke.
  constexpr int kStuckMs = 5000;
  auto call = std::make_shared<TDbCall>();
  TDbThread thread;
  QElapsedTimer clock;
  clock.start();
  thread.Post([call, after = c.finishAfterMs] {
    std::this_thread::sleep_for(std::chrono::milliseconds(after));
    call->Finish();
  });
  if (!call->WaitQuietly(c.quietMs)) {
    QTimer stuck;
    stuck.setSingleShot(true);
    stuck.start(kStuckMs);
    while (!call->done && stuck.isActive()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
  EXPECT_TRUE(call->done);
  EXPECT_GE(clock.elapsed(), c.finishAfterMs);
  EXPECT_LT(clock.elapsed(), kStuckMs / 2);
}

INSTANTIATE_TEST_SUITE_P(DbThread, CallWake,
                         ::testing::Values(TWakeCase{"EndsWhileTheWaiterIsAwake", 0, 200},
                                           TWakeCase{"EndsWhileTheWaiterSleeps", 30, 200},
                                           TWakeCase{"EndsWhileTheWaiterServesEvents", 100, 10}),
                         [](const auto& test) { return std::string(test.param.name); });
}  // namespace

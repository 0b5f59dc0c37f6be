#include "db/RowChannel.h"

#include <chrono>

#include "db/DbThread.h"
#include "rtl/Exceptions.h"

namespace {
// How often a reader that waits for room looks whether other work waits behind it.
constexpr std::chrono::milliseconds kLookAgain{10};
}  // namespace

void TRowChannel::Put(TResultRows& rows) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Work posted behind wakes no one here: the wait looks again now and then.
    while (!left_ && chunks_.size() >= kChunksAhead && !readOn_())
      taken_.wait_for(lock, kLookAgain);
    if (left_) Abort();
    if (!columnsPut_) {
      columns_.columns = rows.columns;
      columns_.columnTypes = rows.columnTypes;
      columnsPut_ = true;
    }
    chunks_.push_back(std::move(rows.values));
    if (!spent_.empty()) {
      rows.values = std::move(spent_.back());
      spent_.pop_back();
    }
  }
  call_->Wake();
  // The walk's old values are emptied here, off the walking thread; their room is kept.
  rows.values.Clear();
}

bool TRowChannel::Take(TResultRows& rows) {
  TRowStore unwanted;  // freed here, once the lock is let go
  const std::lock_guard<std::mutex> lock(mutex_);
  if (chunks_.empty()) return false;
  if (!columnsSent_) {
    rows.columns = std::move(columns_.columns);
    rows.columnTypes = std::move(columns_.columnTypes);
    columnsSent_ = true;
  }
  // A reader that has read on to the end without waiting fills no more.
  (spent_.size() < kChunksAhead ? spent_.emplace_back() : unwanted) = std::move(rows.values);
  rows.values = std::move(chunks_.front());
  chunks_.pop_front();
  taken_.notify_one();
  return true;
}

bool TRowChannel::ChunkWaits() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return !chunks_.empty();
}

void TRowChannel::Leave() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    left_ = true;
    chunks_.clear();
    spent_.clear();
  }
  taken_.notify_one();
}

void TRowSink::Finish() {
  // A result without rows still hands its columns over.
  if (channel_ && (pending_ > 0 || !handed_)) HandOver();
}

void TRowSink::HandOver() {
  channel_->Put(rows);
  pending_ = 0;
  handed_ = true;
}

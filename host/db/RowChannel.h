#pragma once
// The rows of a statement on their way from the connection's thread, which reads them, to the
// window thread, which walks them: a reader puts each row into a sink, which keeps them all (a
// dataset's Open) or hands them over a chunk at a time through a channel (a forward walk), so that
// the walk goes on while the next chunk is read and only a few chunks are held at once.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "db/DataSet.h"

struct TDbCall;

class TRowChannel {
 public:
  // Rows a chunk holds, and the chunks that may wait to be taken before the reader waits.
  static constexpr int kChunkRows = 1024;
  static constexpr std::size_t kChunksAhead = 4;

  // call: the call of the work that reads, whose waiting thread wakes at each chunk. readOn:
  // whether the reading must go on to the end without waiting for room, as when other work waits
  // its turn behind it.
  TRowChannel(std::shared_ptr<TDbCall> call, std::function<bool()> readOn)
      : call_(std::move(call)), readOn_(std::move(readOn)) {}

  // On the reading thread: hands the values read over, leaving rows with its columns and no
  // values; the first chunk brings the columns along. Waits while kChunksAhead chunks wait,
  // unless readOn() holds. Throws EAbort once the taker has left.
  void Put(TResultRows& rows);
  // On the walking thread: the next chunk's values into rows, the columns too with the first;
  // false when no chunk waits. The values that rows held go back to the reader, which empties them
  // on its own thread and fills them again.
  bool Take(TResultRows& rows);
  bool ChunkWaits() const;
  // On the walking thread: takes nothing more; the reader stops at its next chunk.
  void Leave();

 private:
  std::shared_ptr<TDbCall> call_;
  std::function<bool()> readOn_;
  mutable std::mutex mutex_;
  std::condition_variable taken_;
  std::deque<TRowStore> chunks_;
  std::vector<TRowStore> spent_;  // taken, back for the reader to fill again
  TResultRows columns_;           // the columns, from the first chunk put until it is taken
  bool columnsPut_ = false;
  bool columnsSent_ = false;
  bool left_ = false;
};

// Where a reader puts the rows it reads: the columns first, then each row's values followed by
// RowDone, and Finish after the last row.
class TRowSink {
 public:
  // Keeps every row in rows.
  TRowSink() = default;
  // Hands the rows over through channel, kChunkRows at a time.
  explicit TRowSink(TRowChannel& channel) : channel_(&channel) {}

  TResultRows rows;

  // Whether the rows go to a walk as they are read rather than all at the end.
  bool Streams() const { return channel_ != nullptr; }
  void RowDone() {
    if (channel_ && ++pending_ == TRowChannel::kChunkRows) HandOver();
  }
  void Finish();

 private:
  TRowChannel* channel_ = nullptr;
  int pending_ = 0;  // rows not handed over yet
  bool handed_ = false;

  void HandOver();
};

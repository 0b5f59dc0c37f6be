/*
 * Add hashes a text and walks the slots from there until it meets an equal text or a free slot; a
 * new text has its characters copied by Keep. The views in texts_ point into the blocks, so they
 * hold only as long as the pool does.
 */
#include "qr/TextPool.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
}  // namespace

std::uint32_t TTextPool::Add(std::string_view text) {
  const auto id = static_cast<std::uint32_t>(texts_.size());
  if (!sharing_) {
    texts_.push_back(Keep(text));
    return id;
  }
  // Growing before the search leaves free slots, without which the loop below might never end:
  // with 512 texts in 1024 slots, 2 * 513 passes 1024 and the table doubles.
  if (2 * (texts_.size() + 1) > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>()(text) & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == 0) {
      texts_.push_back(Keep(text));
      slots_[slot] = id + 1;
      return id;
    }
    if (texts_[slots_[slot] - 1] == text) return slots_[slot] - 1;
  }
}

void TTextPool::StopSharing() {
  sharing_ = false;
  slots_ = {};
}

void TTextPool::Grow() {
  std::vector<std::uint32_t> slots(std::max<std::size_t>(1024, 2 * slots_.size()), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t id = 0; id < texts_.size(); ++id) {
    // No comparison is needed here, as texts added while sharing are all different.
    std::size_t slot = std::hash<std::string_view>()(texts_[id]) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = id + 1;
  }
  slots_ = std::move(slots);
}

std::string_view TTextPool::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > left_) {
    // A text longer than a block gets a block of its own.
    const std::size_t size = std::max(kBlockSize, text.size());
    blocks_.push_back(std::make_unique<char[]>(size));
    next_ = blocks_.back().get();
    left_ = size;
  }
  std::memcpy(next_, text.data(), text.size());
  const std::string_view kept(next_, text.size());
  next_ += text.size();
  left_ -= text.size();
  return kept;
}

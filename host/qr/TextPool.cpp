#include "qr/TextPool.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kBlockSize = 64 * 1024;
}  // namespace

std::uint32_t TTextPool::Add(std::string_view text) {
  if (sharing_) {
    const auto known = ids_.find(text);
    if (known != ids_.end()) return known->second;
  }
  const auto id = static_cast<std::uint32_t>(texts_.size());
  const std::string_view kept = Keep(text);
  texts_.push_back(kept);
  if (sharing_) ids_.emplace(kept, id);
  return id;
}

void TTextPool::StopSharing() {
  sharing_ = false;
  ids_ = {};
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

/*
 * Add appends a text's bytes to one string and enters its number in the hash table, or chains it
 * behind an earlier equal text; Find probes the table for the first of them. Slots hold numbers,
 * not views, so they stay good when the string moves as it grows.
 */
#include "qsl/KeyTexts.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {
std::uint32_t HashOf(std::string_view text) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text) >> 16);
}

std::uint32_t HashIn(std::uint64_t slot) {
  return static_cast<std::uint32_t>(slot >> 32);
}

int NumberIn(std::uint64_t slot) {
  // The 1 added keeps text 0 with hash 0 from looking like a free slot.
  return static_cast<int>(slot & 0xFFFFFFFFu) - 1;
}
}  // namespace

std::string_view TKeyTexts::Text(int at) const {
  const auto index = static_cast<std::size_t>(at);
  // After "ab" and "cde" starts_ is 0, 2, 5, so text 1 is 3 bytes from 2. A number out of range
  // throws; the view holds only until the next Add.
  return std::string_view(bytes_).substr(starts_.at(index), starts_.at(index + 1) - starts_[index]);
}

std::size_t TKeyTexts::SlotOf(std::string_view text, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // Ends because half the slots are free; the table must not be empty.
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint64_t held = slots_[slot];
    if (held == 0 || (HashIn(held) == hash && Text(NumberIn(held)) == text)) return slot;
  }
}

void TKeyTexts::Rehash(std::size_t slots) {
  std::vector<std::uint64_t> old(slots, 0);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint64_t held : old) {
    if (held == 0) continue;
    // The texts in the table all differ: the first free slot takes each.
    std::size_t slot = HashIn(held) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = held;
  }
}

void TKeyTexts::Reserve(std::size_t texts) {
  starts_.reserve(texts + 1);
  next_.reserve(texts);
  std::size_t slots = 64;
  while (slots < texts * 2) slots *= 2;
  if (slots > slots_.size()) Rehash(slots);
}

void TKeyTexts::Add(std::string_view text) {
  if (bytes_.size() + text.size() >= UINT32_MAX || next_.size() + 1 >= UINT32_MAX)
    throw std::length_error("The list's keys exceed 4 GB.");
  // Grown before the slot is sought, since rehashing moves slots: 64 slots take 32 texts, and the
  // 33rd doubles them.
  if ((next_.size() + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(64, slots_.size() * 2));
  const std::uint32_t hash = HashOf(text);
  const std::size_t slot = SlotOf(text, hash);
  const int at = Count();
  bytes_ += text;
  starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  next_.push_back(-1);
  if (slots_[slot] == 0) {
    slots_[slot] = (std::uint64_t{hash} << 32) | static_cast<std::uint32_t>(at + 1);
  } else {
    // The first keeps its place; the others follow it.
    const auto first = static_cast<std::size_t>(NumberIn(slots_[slot]));
    // The new text goes right behind the first: equal texts 0, 1, 2 chain as 0, 2, 1.
    next_.back() = next_[first];
    next_[first] = at;
  }
}

int TKeyTexts::Find(std::string_view text) const {
  if (slots_.empty()) return -1;
  const std::uint64_t held = slots_[SlotOf(text, HashOf(text))];
  return held == 0 ? -1 : NumberIn(held);
}

#include "qsl/KeyTexts.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

std::string_view TKeyTexts::Text(int at) const {
  const auto index = static_cast<std::size_t>(at);
  const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
  return std::string_view(bytes_).substr(starts_.at(index), end - starts_[index]);
}

// The slot that holds the first text of those bytes, else the free slot where it would go.
std::size_t TKeyTexts::SlotOf(std::string_view text) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>{}(text)&mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = slots_[slot];
    if (held == 0 || Text(static_cast<int>(held - 1)) == text) return slot;
  }
}

void TKeyTexts::Rehash(std::size_t slots) {
  std::vector<std::uint32_t> old(slots, 0);
  old.swap(slots_);
  for (const std::uint32_t held : old) {
    if (held != 0) slots_[SlotOf(Text(static_cast<int>(held - 1)))] = held;
  }
}

void TKeyTexts::Reserve(std::size_t texts) {
  starts_.reserve(texts);
  std::size_t slots = 64;
  while (slots < texts * 2) slots *= 2;
  if (slots > slots_.size()) Rehash(slots);
}

void TKeyTexts::Add(std::string_view text) {
  if (bytes_.size() + text.size() >= UINT32_MAX || starts_.size() + 1 >= UINT32_MAX)
    throw std::length_error("The list's keys exceed 4 GB.");
  if ((starts_.size() + 1) * 2 > slots_.size())
    Rehash(std::max<std::size_t>(64, slots_.size() * 2));
  const std::size_t slot = SlotOf(text);
  starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  bytes_ += text;
  if (slots_[slot] == 0) slots_[slot] = static_cast<std::uint32_t>(starts_.size());
}

int TKeyTexts::Find(std::string_view text) const {
  if (slots_.empty()) return -1;
  const std::uint32_t held = slots_[SlotOf(text)];
  return static_cast<int>(held) - 1;
}

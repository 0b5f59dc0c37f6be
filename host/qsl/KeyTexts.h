#pragma once
// Texts kept in order, one compact arena for all of them, each found by its bytes through a hash
// table of positions: the keys of a list's rows, looked up by the ten thousand without a string
// allocated for each.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TKeyTexts {
 public:
  // Room for that many texts, so that adding them does not grow the table again.
  void Reserve(std::size_t texts);
  // The next text; the texts are numbered from 0 in the order added.
  void Add(std::string_view text);
  int Count() const { return static_cast<int>(next_.size()); }
  std::string_view Text(int at) const;
  // The first text of those bytes; -1 when none.
  int Find(std::string_view text) const;
  // Another text of the same bytes as the text at that number, each once; -1 after the last.
  int NextSame(int at) const { return next_.at(static_cast<std::size_t>(at)); }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> starts_{0};  // where each text starts, and where the last ends
  std::vector<int> next_;                 // per text, another of the same bytes, -1 for none
  // Open addressing over a power of two, never more than half full: in the first free slot from
  // a text's hash on, the hash's upper half and the text's number plus 1; 0 for a free slot.
  std::vector<std::uint64_t> slots_;

  // The slot that holds the first text of those bytes, else the free slot where it would go.
  std::size_t SlotOf(std::string_view text, std::uint32_t hash) const;
  // The table rebuilt over that many slots.
  void Rehash(std::size_t slots);
};

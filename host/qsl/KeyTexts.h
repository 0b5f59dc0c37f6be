#pragma once
// Texts kept in order, one compact arena for all of them, each found by its bytes through a hash
// table of positions: the keys of a list's rows, or of a selection, looked up by the ten thousand
// without a string allocated for each.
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
  int Count() const { return static_cast<int>(starts_.size()); }
  std::string_view Text(int at) const;
  // The first text of those bytes; -1 when none.
  int Find(std::string_view text) const;

 private:
  std::string bytes_;
  std::vector<std::uint32_t> starts_;
  // Open addressing over a power of two: a text's number plus 1 in the first free slot from its
  // hash on, 0 for a free slot; never more than half full.
  std::vector<std::uint32_t> slots_;

  std::size_t SlotOf(std::string_view text) const;
  // The table rebuilt over that many slots.
  void Rehash(std::size_t slots);
};

#pragma once
// Texts held once each: a text added again gets the number it got the first time. The texts live
// in large blocks that never move, and are found again through one flat table of their numbers,
// so a report's many short texts cost little more than their characters, and freeing them is
// freeing a few large blocks.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TTextPool {
 public:
  // The text's number, from 0.
  std::uint32_t Add(std::string_view text);
  std::string_view At(std::uint32_t id) const { return texts_.at(id); }
  // Frees what finds a text again, once no more texts are coming that could repeat; texts added
  // after it are kept anew.
  void StopSharing();

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;  // the free end of the last block, and how many characters it has
  std::size_t left_ = 0;
  std::vector<std::string_view> texts_;
  // Open addressing: each slot holds a text's number plus 1, or 0 when free; at most half full.
  std::vector<std::uint32_t> slots_;
  bool sharing_ = true;

  std::string_view Keep(std::string_view text);
  void Grow();
};

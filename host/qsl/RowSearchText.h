#pragma once
// The texts of a list's rows folded (lower case, without accents) into one compact text, a row
// after another, so that the words a person types are found in any column of a row at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/AnsiString.h"

// The words of a typed text, folded, split at blanks; none for a blank text.
std::vector<std::string> FoldedWords(const AnsiString& text);

class TRowSearchText {
 public:
  // Starts the next row; its texts follow with AddText.
  void AddRow();
  void AddText(std::string_view text);
  int Rows() const { return static_cast<int>(starts_.size()); }

  // Sets marks[row] to 1 for each row that holds every word, to 0 for the others; words are
  // folded and not empty.
  void Match(const std::vector<std::string>& words, std::vector<char>& marks) const;
  bool Holds(int row, const std::vector<std::string>& words) const;

 private:
  std::string text_;                   // each row's texts folded, each followed by kSeparator
  std::vector<std::uint32_t> starts_;  // where each row begins in text_
  std::string_view Row(int row) const;
  int RowAt(std::size_t position) const;
};

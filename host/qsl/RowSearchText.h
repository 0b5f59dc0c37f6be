#pragma once
// The texts of a list's rows folded (lower case, without accents) into one compact text, a row
// after another and each row with the same number of texts, so that the words a person types are
// found in any column of a row at once, and a column is sorted by its folded texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/AnsiString.h"

// The words of a typed text, folded, split at blanks; none for a blank text.
std::vector<std::string> FoldedWords(const AnsiString& text);

class TRowSearchText {
 public:
  explicit TRowSearchText(int textsPerRow = 1) : textsPerRow_(textsPerRow) {}
  // The next text, folded; every textsPerRow texts make a row.
  void Add(std::string_view text);
  int Rows() const { return static_cast<int>(starts_.size()) / textsPerRow_; }

  // A row's text of that place, folded.
  std::string_view Text(int row, int place) const;
  // Sets marks[row] to 1 for each row that holds every word, to 0 for the others; words are
  // folded and not empty.
  void Match(const std::vector<std::string>& words, std::vector<char>& marks) const;
  bool Holds(int row, const std::vector<std::string>& words) const;

 private:
  int textsPerRow_;
  std::string text_;                   // the texts folded, each followed by a separator
  std::vector<std::uint32_t> starts_;  // where each text begins in text_
  std::string_view Span(std::size_t first, std::size_t end) const;
  std::string_view Row(int row) const;
};

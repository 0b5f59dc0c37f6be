#include "qsl/RowSearchText.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "rtl/Win1252.h"

namespace {
// Ends each text, so that a word is never found across two of them; no typed word holds it.
constexpr char kSeparator = '\x1F';

bool HoldsAll(std::string_view row, const std::vector<std::string>& words, std::size_t from) {
  for (std::size_t i = from; i < words.size(); ++i) {
    if (row.find(words[i]) == std::string_view::npos) return false;
  }
  return true;
}
}  // namespace

std::vector<std::string> FoldedWords(const AnsiString& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text.bytes() + ' ') {
    if (c == ' ' || c == '\t' || c == kSeparator) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += Win1252::Fold(c);
    }
  }
  return words;
}

void TRowSearchText::Add(std::string_view text) {
  if (text_.size() + text.size() >= UINT32_MAX)
    throw std::length_error("The list's texts exceed 4 GB.");
  starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  Win1252::AppendFolded(text_, text);
  text_ += kSeparator;
}

// The texts from the one at first to the one before end, separators included.
std::string_view TRowSearchText::Span(std::size_t first, std::size_t end) const {
  const std::size_t to = end < starts_.size() ? starts_[end] : text_.size();
  return std::string_view(text_).substr(starts_[first], to - starts_[first]);
}

std::string_view TRowSearchText::Row(int row) const {
  const auto first = static_cast<std::size_t>(row) * static_cast<std::size_t>(textsPerRow_);
  return Span(first, first + static_cast<std::size_t>(textsPerRow_));
}

std::string_view TRowSearchText::Text(int row, int place) const {
  const auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(textsPerRow_) +
                  static_cast<std::size_t>(place);
  const std::string_view text = Span(at, at + 1);
  return text.substr(0, text.size() - 1);
}

bool TRowSearchText::Holds(int row, const std::vector<std::string>& words) const {
  return HoldsAll(Row(row), words, 0);
}

void TRowSearchText::Match(const std::vector<std::string>& words, std::vector<char>& marks) const {
  const int rows = Rows();
  marks.assign(static_cast<std::size_t>(rows), 0);
  if (words.empty() || rows == 0) return;
  // The first word is looked for in the whole text at once; a row where it stands is then checked
  // for the other words, and the search goes on from the next row.
  const std::string& first = words.front();
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  const char* from = begin;
  const auto perRow = static_cast<std::size_t>(textsPerRow_);
  while (from < end) {
    const void* hit =
        memmem(from, static_cast<std::size_t>(end - from), first.data(), first.size());
    if (!hit) break;
    const auto position = static_cast<std::uint32_t>(static_cast<const char*>(hit) - begin);
    const auto text = static_cast<std::size_t>(
        std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin() - 1);
    const std::size_t row = text / perRow;
    if (HoldsAll(Row(static_cast<int>(row)), words, 1)) marks[row] = 1;
    const std::size_t next = (row + 1) * perRow;
    from = next < starts_.size() ? begin + starts_[next] : end;
  }
}

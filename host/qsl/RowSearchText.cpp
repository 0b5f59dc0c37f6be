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

void TRowSearchText::AddRow() {
  if (text_.size() > UINT32_MAX) throw std::length_error("The list's texts exceed 4 GB.");
  starts_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void TRowSearchText::AddText(std::string_view text) {
  Win1252::AppendFolded(text_, text);
  text_ += kSeparator;
}

std::string_view TRowSearchText::Row(int row) const {
  const auto at = static_cast<std::size_t>(row);
  const std::size_t end = at + 1 < starts_.size() ? starts_[at + 1] : text_.size();
  return std::string_view(text_).substr(starts_[at], end - starts_[at]);
}

int TRowSearchText::RowAt(std::size_t position) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
  return static_cast<int>(after - starts_.begin()) - 1;
}

bool TRowSearchText::Holds(int row, const std::vector<std::string>& words) const {
  return HoldsAll(Row(row), words, 0);
}

void TRowSearchText::Match(const std::vector<std::string>& words, std::vector<char>& marks) const {
  marks.assign(starts_.size(), 0);
  if (words.empty() || starts_.empty()) return;
  // The first word is looked for in the whole text at once; a row where it stands is then checked
  // for the other words, and the search goes on from the next row.
  const std::string& first = words.front();
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  const char* from = begin;
  while (from < end) {
    const void* hit =
        memmem(from, static_cast<std::size_t>(end - from), first.data(), first.size());
    if (!hit) break;
    const int row = RowAt(static_cast<std::size_t>(static_cast<const char*>(hit) - begin));
    if (HoldsAll(Row(row), words, 1)) marks[static_cast<std::size_t>(row)] = 1;
    const auto next = static_cast<std::size_t>(row) + 1;
    from = next < starts_.size() ? begin + starts_[next] : end;
  }
}

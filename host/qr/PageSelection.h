#pragma once
// The pages of a report that a print or an export takes: the whole report, or the pages a person
// typed in the print dialog ("1,3-5": pages 1, 3, 4 and 5), in order, each once.
#include <string>
#include <utility>
#include <vector>

class TPageSelection {
 public:
  // Every page of a report of count pages.
  static TPageSelection All(int count);
  // Pages and ranges separated by commas, a range as FIRST-LAST, blanks allowed around each,
  // counted from 1, none past count; in any order, overlapping ranges taking a page once. Throws
  // Exception with a message for the person for anything else.
  static TPageSelection Parse(const std::string& text, int count);

  // The chosen pages, in order.
  const std::vector<int>& Pages() const { return pages_; }
  bool Contains(int page) const;
  int First() const { return pages_.front(); }
  int Last() const { return pages_.back(); }
  int Count() const { return static_cast<int>(pages_.size()); }

 private:
  explicit TPageSelection(std::vector<int> pages) : pages_(std::move(pages)) {}
  std::vector<int> pages_;  // never empty
};

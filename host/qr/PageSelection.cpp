/*
 * Turns a typed list of pages into sorted numbers without repeats, the order that the binary
 * search in Contains needs. Parse splits the text at its commas and reads each number through
 * PageOf; the first bad item makes Refuse throw, so no partial selection comes out.
 */
#include "qr/PageSelection.h"

#include <algorithm>
#include <numeric>

#include "rtl/AnsiString.h"
#include "rtl/Exceptions.h"

namespace {
std::string Trimmed(const std::string& text) {
  const std::size_t from = text.find_first_not_of(" \t");
  if (from == std::string::npos) return {};
  return text.substr(from, text.find_last_not_of(" \t") - from + 1);
}

[[noreturn]] void Refuse(const std::string& text, int count) {
  throw Exception(Format(
      AnsiString::FromUtf8("As páginas \"%s\" não podem ser impressas: informe páginas de 1 a "
                           "%s separadas por vírgulas, e um intervalo como primeira-última "
                           "(por exemplo 1,3-5)."),
      {AnsiString::FromUtf8(text), AnsiString(std::to_string(count))}));
}

// A page number of 1 to count, digits only; 0 for anything else.
int PageOf(const std::string& text, int count) {
  // Nine digits at most keep the number within what stoi can return as an int.
  const std::string digits = Trimmed(text);
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  const int page = std::stoi(digits);
  return page <= count ? page : 0;
}
}  // namespace

TPageSelection TPageSelection::All(int count) {
  // A count of 0 or less still gives page 1, so the selection is not empty.
  std::vector<int> pages(static_cast<std::size_t>(std::max(count, 1)));
  std::iota(pages.begin(), pages.end(), 1);
  return TPageSelection(std::move(pages));
}

TPageSelection TPageSelection::Parse(const std::string& text, int count) {
  std::vector<int> pages;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    const std::string item = text.substr(from, comma == std::string::npos ? comma : comma - from);
    const std::size_t dash = item.find('-');
    const int first = PageOf(item.substr(0, dash), count);
    const int last = dash == std::string::npos ? first : PageOf(item.substr(dash + 1), count);
    // A last page that does not read is 0 and so falls below first: "3-" is refused by the same
    // test as "5-3". The empty item in "1,,2" gives a first of 0.
    if (first == 0 || last < first) Refuse(text, count);
    for (int page = first; page <= last; ++page) pages.push_back(page);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // "1,3-5,4" has gathered 1, 3, 4, 5, 4 and leaves here as 1, 3, 4, 5.
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  return TPageSelection(std::move(pages));
}

bool TPageSelection::Contains(int page) const {
  return std::binary_search(pages_.begin(), pages_.end(), page);
}

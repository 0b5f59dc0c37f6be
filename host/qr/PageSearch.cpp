/*
 * Goes through each page's texts in reading order and records every match with the text's index on
 * its page.
 */
#include "qr/PageSearch.h"

#include <algorithm>
#include <numeric>

#include "qr/ReportPages.h"
#include "rtl/QtText.h"

std::vector<TTextHit> FindText(const TReportPages& pages, const QString& text) {
  std::vector<TTextHit> hits;
  // An empty text would match at the same position without end in the loop below.
  if (text.isEmpty()) return hits;
  for (int p = 0; p < pages.Count(); ++p) {
    const TReportPage page = pages.Page(p);
    const std::vector<TPageText>& texts = page.texts;
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Indexes are sorted, not the texts, because a hit must carry the text's own place in the
    // page.
    std::stable_sort(order.begin(), order.end(), [&texts](std::size_t a, std::size_t b) {
      return std::make_pair(texts[a].top, texts[a].left) <
             std::make_pair(texts[b].top, texts[b].left);
    });
    for (std::size_t i : order) {
      const QString shown = ToQString(texts[i].text);
      // Each search resumes after the whole match, so hits do not overlap: "aa" in "aaaa" is found
      // at 0 and 2.
      for (qsizetype at = shown.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
           at = shown.indexOf(text, at + text.size(), Qt::CaseInsensitive)) {
        hits.push_back({p, i, static_cast<int>(at), static_cast<int>(text.size())});
      }
    }
  }
  return hits;
}

#pragma once
// Text found in a report's pages, as the preview's search looks for it.
#include <QString>
#include <vector>

struct TReportPages;

struct TTextHit {
  int page;          // counted from 0
  std::size_t text;  // in the page's texts
  int from;          // the first character found, and how many
  int length;
};

// Every place where the text occurs, case ignored: page by page, and on a page line by line from
// the top and each line from the left. An empty text occurs nowhere.
std::vector<TTextHit> FindText(const TReportPages& pages, const QString& text);

#pragma once
// The pages of a report run, laid out once: what each page prints and where, in points from the
// page's top left corner. Preview, printer and PDF all draw these same pages; the spreadsheet
// exports write the table laid out with them.
#include <vector>

#include "qr/ReportElements.h"
#include "qr/ReportTable.h"

struct TPageText {
  double left = 0, top = 0, width = 0, height = 0;
  AnsiString text;
  AnsiString fontName;
  int fontSize = 9;  // points
  bool bold = false;
  bool italic = false;
  TTextAlignment alignment = TTextAlignment::taLeftJustify;
};

// A rule across the page.
struct TPageRule {
  double left = 0, right = 0, top = 0;
};

struct TReportPage {
  std::vector<TPageText> texts;
  std::vector<TPageRule> rules;
};

struct TReportPages {
  AnsiString title;
  double width = 0, height = 0;
  std::vector<TReportPage> pages;
  TReportTable table;

  int Count() const { return static_cast<int>(pages.size()); }
};

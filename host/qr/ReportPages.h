#pragma once
// The pages of a report run, laid out once: what each page prints and where, in points from the
// page's top left corner. Preview, printer and PDF all draw these same pages; the spreadsheet
// exports write the table laid out with them.
//
// A report of many thousand pages is held in little memory: the box and font of a text are
// shared by every text its element prints, each distinct text is held once, a number is held as
// the number it is (printed when its page is drawn), and the texts of a band share its top. A page
// is expanded into its texts and rules when it is drawn or searched.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "qr/PackedValues.h"
#include "qr/PageChart.h"
#include "qr/PagePicture.h"
#include "qr/ReportElements.h"
#include "qr/ReportTable.h"
#include "qr/TextPool.h"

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

// One page expanded: its texts, its rules and its charts, each in the order they were laid out.
struct TReportPage {
  std::vector<TPageText> texts;
  std::vector<TPageRule> rules;
  std::vector<TPageChart> charts;
  std::vector<TPagePicture> pictures;
};

struct TReportPages {
  AnsiString title;
  double width = 0, height = 0;
  TReportTable table;

  int Count() const { return static_cast<int>(starts_.size()); }
  // Every chart of every page, in the order they were laid out.
  const std::vector<TPageChart>& Charts() const { return charts_; }
  // Counted from 0; throws std::out_of_range past the last page.
  TReportPage Page(int index) const;

  // Laying the pages out, one after another. A line is where a band's texts and rules stand: each
  // text and rule goes on the last line started, at its style's distance below that line's top.
  void StartPage();
  void StartLine(double top);
  // The style of texts with that box, top counted from their line, and font; the text is not part
  // of it. Asking again for the same gives the same.
  int TextStyle(const TPageText& box);
  void AddText(int style, const TReportValue& value);
  // A text whose content is known only later (the page count); returns what SetLaterText takes.
  std::size_t AddLaterText(int style);
  void SetLaterText(std::size_t later, const AnsiString& text);
  // A rule from left to right, that far below the line's top.
  void AddRule(double left, double right, double below);
  // A chart and a picture whose tops are counted from the line's top.
  void AddChart(TPageChart chart);
  void AddPicture(TPagePicture picture);
  // Once the last text is in: frees what only laying out needed.
  void Finish();

 private:
  using TStyleKey = std::tuple<double, double, double, double, std::string, int, bool, bool, int>;
  std::vector<TPageText> styles_;
  std::map<TStyleKey, int> styleIds_;
  std::vector<TPageRule> ruleStyles_;
  std::map<std::tuple<double, double, double>, int> ruleIds_;
  std::vector<TPageChart> charts_;
  std::vector<TPagePicture> pictures_;
  TTextPool texts_;
  TBytes bytes_;
  std::vector<std::size_t> starts_;  // where each page's bytes start
};

#pragma once
// A chart element: the totals of a group, one point for each time the group closes (its key, or
// the texts of its header's fields, as the point's category; a total of its footer as the value),
// or two fields of the query, one point for each row. Points of the same category add up, in the
// order their categories first came. It stands in a band where its data is complete: a group
// footer (of the rows of its group) or the summary (of every row).
#include <vector>

#include "qr/PageChart.h"
#include "qr/ReportElements.h"

enum class TChartCategories { ccKey, ccCaption };

class TReportChart : public TReportElement {
  VCL_DECLARE_CLASS(TReportChart)
 public:
  explicit TReportChart(TComponent* owner) : TReportElement(owner) {}

  TChartKind Kind() const { return kind_; }
  void SetKind(TChartKind value) { kind_ = value; }
  AnsiString Title() const { return title_; }
  void SetTitle(const AnsiString& value) { title_ = value; }
  // The name of a total (TReportTotal) in a group footer: its group's points.
  AnsiString GroupTotal() const { return groupTotal_; }
  void SetGroupTotal(const AnsiString& value) { groupTotal_ = value; }
  TChartCategories Categories() const { return categories_; }
  void SetCategories(TChartCategories value) { categories_ = value; }
  // Or two fields of the query: a row's category and its value.
  AnsiString CategoryField() const { return categoryField_; }
  void SetCategoryField(const AnsiString& value) { categoryField_ = value; }
  AnsiString ValueField() const { return valueField_; }
  void SetValueField(const AnsiString& value) { valueField_ = value; }
  bool ShowLegend() const { return showLegend_; }
  void SetShowLegend(bool value) { showLegend_ = value; }
  bool ShowValues() const { return showValues_; }
  void SetShowValues(bool value) { showValues_ = value; }
  // The decimals of the values printed; below 0 the group total's (2 for a field).
  int Decimals() const { return decimals_; }
  void SetDecimals(int value) { decimals_ = value; }
  // The colours of the points, in turn, separated by commas: names such as clNavy, or #RRGGBB.
  // Empty for the report's own.
  AnsiString Colors() const { return colors_; }
  void SetColors(const AnsiString& value);

  // The total that feeds it; null for a chart of fields or a name that is no total.
  const TReportTotal* SourceTotal() const;
  // The chart placed with its band's top left corner at left, top, drawing those points.
  TPageChart Placed(double left, double top, std::vector<TChartPoint> points) const;
  // Prints no text: the chart is drawn from its points.
  TReportValue Value(const TReportContext& context) const override;

 private:
  TChartKind kind_ = TChartKind::ckColumn;
  AnsiString title_;
  AnsiString groupTotal_;
  TChartCategories categories_ = TChartCategories::ccKey;
  AnsiString categoryField_;
  AnsiString valueField_;
  bool showLegend_ = true;
  bool showValues_ = true;
  int decimals_ = -1;
  AnsiString colors_;
  std::vector<std::uint32_t> rgb_;
};

// Adds a point, or adds its value to the point of its category.
void AddChartPoint(std::vector<TChartPoint>& points, const AnsiString& category, double value);

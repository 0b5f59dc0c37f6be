#pragma once
// The bands of a report: horizontal strips that the layout places down the page, each printing its
// elements. The title prints once at the top of the first page, the column headers at the top of
// every page, the detail once for each row, a group header and footer around the rows that share
// the value of the group's field (and again, with RepeatOnNewPage, at the top of each page that
// the group continues on), the summary once after the last row and the page footer at the bottom
// of every page.
#include <vector>

#include "vcl/Classes.h"

class TReportElement;

enum class TBandType {
  rbTitle,
  rbColumnHeader,
  rbGroupHeader,
  rbDetail,
  rbGroupFooter,
  rbSummary,
  rbPageFooter
};

class TReportBand : public TComponent {
  VCL_DECLARE_CLASS(TReportBand)
 public:
  explicit TReportBand(TComponent* owner) : TComponent(owner) {}
  ~TReportBand() override;

  TBandType BandType() const { return bandType_; }
  void SetBandType(TBandType value) { bandType_ = value; }
  // In points.
  int Height() const { return height_; }
  void SetHeight(int value);
  // The field whose value makes a group: a group footer closes the group header of its field.
  AnsiString GroupField() const { return groupField_; }
  void SetGroupField(const AnsiString& value) { groupField_ = value; }
  // Rules across the page at the band's top and bottom edges.
  bool FrameTop() const { return frameTop_; }
  void SetFrameTop(bool value) { frameTop_ = value; }
  bool FrameBottom() const { return frameBottom_; }
  void SetFrameBottom(bool value) { frameBottom_ = value; }
  // A group header that prints again below the column headers of each page its group continues on.
  bool RepeatOnNewPage() const { return repeatOnNewPage_; }
  void SetRepeatOnNewPage(bool value) { repeatOnNewPage_ = value; }

  const std::vector<TReportElement*>& Elements() const { return elements_; }
  // A band stands directly inside its report definition.
  void SetParentComponent(TComponent* parent) override;

 private:
  friend class TReportElement;
  TBandType bandType_ = TBandType::rbDetail;
  int height_ = 14;
  AnsiString groupField_;
  bool frameTop_ = false;
  bool frameBottom_ = false;
  bool repeatOnNewPage_ = false;
  std::vector<TReportElement*> elements_;

  void AddElement(TReportElement* element);
  void RemoveElement(TReportElement* element);
};

const char* BandTypeName(TBandType type);

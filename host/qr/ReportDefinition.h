#pragma once
// A report definition, read from its file in the definition text format: the report's code and
// title, its page, the report query (a TADOIBQuery with its dialect texts and declared parameters)
// and its bands. Pages are A4; positions and sizes are in points (1/72 inch).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "qr/ReportBands.h"
#include "vcl/Classes.h"

class TADOIBQuery;

enum class TPageOrientation { poPortrait, poLandscape };

// The most bytes a definition may have; the shipped ones have some 15 000. A larger file is refused
// before it is read.
constexpr std::size_t kMaxDefinitionBytes = std::size_t{1} << 20;

// The text of a definition file; throws EReadError naming the file and the reason when it cannot
// be read or is larger than kMaxDefinitionBytes.
std::string ReadDefinitionText(const std::string& file);

class TReportDefinition : public TComponent {
  VCL_DECLARE_CLASS(TReportDefinition)
 public:
  explicit TReportDefinition(TComponent* owner) : TComponent(owner) {}
  ~TReportDefinition() override;

  // Reads a definition file; throws EReadError naming the file, and the line at fault when the
  // fault is in one line.
  static std::unique_ptr<TReportDefinition> Load(const std::string& file);
  // Reads a definition text; source names it in error messages, which number the text's first
  // line firstLine.
  static std::unique_ptr<TReportDefinition> Read(const std::string& text, const std::string& source,
                                                 int firstLine = 1);

  AnsiString ReportCode() const { return reportCode_; }
  void SetReportCode(const AnsiString& value) { reportCode_ = value; }
  AnsiString Title() const { return title_; }
  void SetTitle(const AnsiString& value) { title_ = value; }
  TPageOrientation Orientation() const { return orientation_; }
  void SetOrientation(TPageOrientation value) { orientation_ = value; }
  // The blank border on each side of the page.
  int Margin() const { return margin_; }
  void SetMargin(int value) { margin_ = value; }
  // The folder of the definition's file, which its pictures' files are relative to; empty for the
  // working folder.
  const std::string& Folder() const { return folder_; }
  double PageWidth() const;
  double PageHeight() const;

  TADOIBQuery* Query() const;
  // In the order of the definition.
  const std::vector<TReportBand*>& Bands() const { return bands_; }
  // The band of a kind that a report has at most once; null when it has none.
  TReportBand* BandOf(TBandType type) const;
  // The group headers, the outermost group first.
  std::vector<TReportBand*> GroupHeaders() const;
  // The footer of the group of that field; null when the group has none.
  TReportBand* GroupFooter(const AnsiString& groupField) const;

 private:
  friend class TReportBand;
  AnsiString reportCode_;
  AnsiString title_;
  TPageOrientation orientation_ = TPageOrientation::poPortrait;
  int margin_ = 28;
  std::string folder_;
  std::vector<TReportBand*> bands_;

  void AddBand(TReportBand* band) { bands_.push_back(band); }
  // What a definition needs beyond reading: one query, one detail band, groups that close, bands
  // that fit on a page.
  void Validate(const std::string& source) const;
};

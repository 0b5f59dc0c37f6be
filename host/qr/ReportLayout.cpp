#include "qr/ReportLayout.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "db/DataSet.h"
#include "db/Fields.h"
#include "db/Params.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportProgress.h"

namespace {
struct TRunningTotal {
  const TReportTotal* element;
  int groupLevel;  // the group whose start sets it back to 0; -1 for none
  double value = 0;
};

class TLayout final : public TReportContext {
 public:
  TLayout(const TReportDefinition& definition, TDataSet& rows, const TParams& params,
          TDateTime printedAt, TReportProgress* progress)
      : definition_(definition),
        rows_(rows),
        params_(params),
        printedAt_(printedAt),
        progress_(progress),
        margin_(definition.Margin()),
        title_(definition.BandOf(TBandType::rbTitle)),
        columns_(definition.BandOf(TBandType::rbColumnHeader)),
        detail_(definition.BandOf(TBandType::rbDetail)),
        summary_(definition.BandOf(TBandType::rbSummary)),
        pageFooter_(definition.BandOf(TBandType::rbPageFooter)),
        headers_(definition.GroupHeaders()) {
    for (const TReportBand* header : headers_)
      footers_.push_back(definition.GroupFooter(header->GroupField()));
    CollectTotals();
  }

  TReportPages Run() {
    pages_.title = definition_.Title();
    pages_.width = definition_.PageWidth();
    pages_.height = definition_.PageHeight();
    const std::vector<int> closing = ClosingLevels();
    rows_.First();
    StartPage();
    const int levels = static_cast<int>(headers_.size());
    int opening = 0;
    for (std::size_t row = 0; !rows_.Eof(); ++row) {
      for (int level = opening; level < levels; ++level) {
        StartGroup(level);
        Place(headers_[static_cast<std::size_t>(level)]);
      }
      for (TRunningTotal& total : totals_) total.value += total.element->RowValue(*this);
      Place(detail_);
      const int closeFrom = levels ? closing[row] : 0;
      for (int level = levels - 1; level >= closeFrom; --level) {
        Place(footers_[static_cast<std::size_t>(level)]);
      }
      opening = closeFrom;
      rows_.Next();
    }
    Place(summary_);
    FinishPage();
    return std::move(pages_);
  }

  const TField& Field(const AnsiString& fieldName) const override {
    // Fields stay while the rows are open; each is found by its name once.
    auto known = fields_.find(fieldName.bytes());
    if (known == fields_.end())
      known = fields_.emplace(fieldName.bytes(), rows_.FieldByName(fieldName)).first;
    return *known->second;
  }
  Variant ParamValue(const AnsiString& name) const override {
    const TParam* param = params_.FindParam(name);
    return param ? param->Value() : Variant();
  }
  double TotalValue(const TReportTotal& total) const override {
    for (const TRunningTotal& running : totals_) {
      if (running.element == &total) return running.value;
    }
    return 0;
  }
  int PageNumber() const override { return pages_.Count(); }
  TDateTime PrintedAt() const override { return printedAt_; }
  AnsiString ReportTitle() const override { return definition_.Title(); }

 private:
  const TReportDefinition& definition_;
  TDataSet& rows_;
  const TParams& params_;
  TDateTime printedAt_;
  TReportProgress* progress_;
  double margin_;
  const TReportBand* title_;
  const TReportBand* columns_;
  const TReportBand* detail_;
  const TReportBand* summary_;
  const TReportBand* pageFooter_;
  std::vector<TReportBand*> headers_;
  std::vector<const TReportBand*> footers_;  // of each group level; null when it has none
  std::vector<TRunningTotal> totals_;
  mutable std::unordered_map<std::string, const TField*> fields_;
  TReportPages pages_;
  double y_ = 0;
  double bottom_ = 0;  // where the page footer starts

  void CollectTotals() {
    for (const TReportBand* band : definition_.Bands()) {
      const auto footer = std::find(footers_.begin(), footers_.end(), band);
      const int level = footer == footers_.end() ? -1 : static_cast<int>(footer - footers_.begin());
      for (const TReportElement* element : band->Elements()) {
        if (const auto* total = dynamic_cast<const TReportTotal*>(element))
          totals_.push_back({total, level});
      }
    }
  }

  // For each row, the outermost group level that closes after it: the first level whose field
  // changes at the next row, every level after the last row, none (the level count) otherwise.
  std::vector<int> ClosingLevels() {
    const std::size_t levels = headers_.size();
    std::vector<int> closing;
    if (levels == 0) return closing;
    std::vector<AnsiString> previous;
    for (rows_.First(); !rows_.Eof(); rows_.Next()) {
      std::vector<AnsiString> keys;
      for (const TReportBand* header : headers_)
        keys.push_back(Field(header->GroupField()).AsString());
      if (!previous.empty()) {
        const auto differs = std::mismatch(keys.begin(), keys.end(), previous.begin()).first;
        closing.push_back(static_cast<int>(differs - keys.begin()));
      }
      previous = std::move(keys);
    }
    if (!previous.empty()) closing.push_back(0);
    return closing;
  }

  void StartGroup(int level) {
    for (TRunningTotal& total : totals_) {
      if (total.groupLevel == level) total.value = 0;
    }
  }

  void StartPage() {
    pages_.pages.emplace_back();
    if (progress_) progress_->Step(pages_.Count(), 0);
    y_ = margin_;
    bottom_ = pages_.height - margin_ - (pageFooter_ ? pageFooter_->Height() : 0);
    if (pages_.Count() == 1 && title_) Stack(*title_);
    if (columns_) Stack(*columns_);
  }

  void FinishPage() {
    if (pageFooter_) Draw(*pageFooter_, bottom_);
  }

  // The band below the last one, on a new page when it does not fit on this one.
  void Place(const TReportBand* band) {
    if (!band || band->Height() == 0) return;
    if (y_ + band->Height() > bottom_) {
      FinishPage();
      StartPage();
    }
    Stack(*band);
  }

  void Stack(const TReportBand& band) {
    Draw(band, y_);
    y_ += band.Height();
  }

  void Draw(const TReportBand& band, double top) {
    TReportPage& page = pages_.pages.back();
    for (const TReportElement* element : band.Elements()) {
      AnsiString text = element->Text(*this);
      if (text.IsEmpty()) continue;
      TPageText item;
      item.left = margin_ + element->Left();
      item.top = top + element->Top();
      item.width = element->Width();
      item.height = element->Height();
      item.text = std::move(text);
      item.fontName = element->FontName();
      item.fontSize = element->FontSize();
      item.bold = element->FontStyle().count(TFontStyle::fsBold) > 0;
      item.italic = element->FontStyle().count(TFontStyle::fsItalic) > 0;
      item.alignment = element->Alignment();
      page.texts.push_back(std::move(item));
    }
    const double right = pages_.width - margin_;
    if (band.FrameTop()) page.rules.push_back({margin_, right, top});
    if (band.FrameBottom()) page.rules.push_back({margin_, right, top + band.Height()});
  }
};
}  // namespace

TReportPages LayOutReport(const TReportDefinition& definition, TDataSet& rows,
                          const TParams& params, TDateTime printedAt, TReportProgress* progress) {
  return TLayout(definition, rows, params, printedAt, progress).Run();
}

#include "qr/ReportLayout.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "db/DataSet.h"
#include "db/Fields.h"
#include "db/Params.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportProgress.h"
#include "qr/ReportTableBuilder.h"

namespace {
struct TRunningTotal {
  const TReportTotal* element;
  int groupLevel;  // the group whose start sets it back to 0; -1 for none
  double value = 0;
};

// A text that waits for the page count.
struct TDeferredText {
  std::size_t page;  // counted from 0
  std::size_t text;
  const TReportElement* element;
};

// What the table takes of a band that is drawn.
enum class TTableUse { tuNothing, tuTitle, tuCaptions, tuRow };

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
        headers_(definition.GroupHeaders()),
        table_(definition) {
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
        open_ = level;
        StartGroup(level);
        Place(headers_[static_cast<std::size_t>(level)]);
      }
      open_ = levels;
      for (TRunningTotal& total : totals_) total.value += total.element->RowValue(*this);
      Place(detail_);
      const int closeFrom = levels ? closing[row] : 0;
      for (int level = levels - 1; level >= closeFrom; --level) {
        Place(footers_[static_cast<std::size_t>(level)]);
        open_ = level;
      }
      opening = closeFrom;
      rows_.Next();
    }
    open_ = 0;
    Place(summary_);
    FinishPage();
    FillPageCounts();
    pages_.table = table_.Finish();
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
  int PageNumber() const override { return pageNumber_; }
  int PageCount() const override { return pageCount_; }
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
  TTableBuilder table_;
  TReportPages pages_;
  double y_ = 0;
  double bottom_ = 0;  // where the page footer starts
  int pageNumber_ = 0;
  int pageCount_ = 0;       // known once every page is laid out
  int open_ = 0;            // the group levels open, from the outermost
  bool continued_ = false;  // while a group header repeats on a new page
  std::vector<TDeferredText> deferred_;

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
    pageNumber_ = pages_.Count();
    if (progress_) progress_->Step(pageNumber_, 0);
    y_ = margin_;
    bottom_ = pages_.height - margin_ - (pageFooter_ ? pageFooter_->Height() : 0);
    const bool first = pageNumber_ == 1;
    if (first && title_) Stack(*title_, TTableUse::tuTitle);
    if (columns_) Stack(*columns_, first ? TTableUse::tuCaptions : TTableUse::tuNothing);
    RepeatOpenGroups();
  }

  // The headers of the groups that go on from the page before, marked as continued.
  void RepeatOpenGroups() {
    continued_ = true;
    for (int level = 0; level < open_; ++level) {
      const TReportBand& header = *headers_[static_cast<std::size_t>(level)];
      if (header.RepeatOnNewPage()) Stack(header, TTableUse::tuNothing);
    }
    continued_ = false;
  }

  void FinishPage() {
    if (pageFooter_) Draw(*pageFooter_, bottom_, TTableUse::tuNothing);
  }

  // The texts that print the page count, now that it is known.
  void FillPageCounts() {
    pageCount_ = pages_.Count();
    for (const TDeferredText& d : deferred_) {
      pageNumber_ = static_cast<int>(d.page) + 1;
      pages_.pages[d.page].texts[d.text].text = d.element->Text(*this);
    }
  }

  // The band below the last one, on a new page when it does not fit on this one; a row of the
  // table.
  void Place(const TReportBand* band) {
    if (!band || band->Height() == 0) return;
    if (y_ + band->Height() > bottom_) {
      FinishPage();
      StartPage();
    }
    Stack(*band, TTableUse::tuRow);
  }

  void Stack(const TReportBand& band, TTableUse use) {
    Draw(band, y_, use);
    y_ += band.Height();
  }

  void Draw(const TReportBand& band, double top, TTableUse use) {
    TReportPage& page = pages_.pages.back();
    if (use == TTableUse::tuRow) table_.StartRow(band, pageNumber_);
    const std::vector<TReportElement*>& elements = band.Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const TReportElement& element = *elements[i];
      if (element.ContinuedOnly() && !continued_) continue;
      if (element.NeedsPageCount()) {
        deferred_.push_back({pages_.pages.size() - 1, page.texts.size(), &element});
        page.texts.push_back(TextOf(element, top, {}));
        continue;
      }
      TReportValue value = element.Value(*this);
      if (value.IsEmpty()) continue;
      AnsiString text = value.Printed();
      switch (use) {
        case TTableUse::tuNothing:
          break;
        case TTableUse::tuTitle:
          table_.AddTitle(element, value);
          break;
        case TTableUse::tuCaptions:
          table_.AddCaption(element, value);
          break;
        case TTableUse::tuRow:
          table_.AddCell(i, std::move(value));
          break;
      }
      page.texts.push_back(TextOf(element, top, std::move(text)));
    }
    if (use == TTableUse::tuRow) table_.FinishRow();
    const double right = pages_.width - margin_;
    if (band.FrameTop()) page.rules.push_back({margin_, right, top});
    if (band.FrameBottom()) page.rules.push_back({margin_, right, top + band.Height()});
  }

  TPageText TextOf(const TReportElement& element, double top, AnsiString text) const {
    return PlacedText(element, margin_, top, std::move(text));
  }
};
}  // namespace

TPageText PlacedText(const TReportElement& element, double left, double top, AnsiString text) {
  TPageText item;
  item.left = left + element.Left();
  item.top = top + element.Top();
  item.width = element.Width();
  item.height = element.Height();
  item.text = std::move(text);
  item.fontName = element.FontName();
  item.fontSize = element.FontSize();
  item.bold = element.FontStyle().count(TFontStyle::fsBold) > 0;
  item.italic = element.FontStyle().count(TFontStyle::fsItalic) > 0;
  item.alignment = element.Alignment();
  return item;
}

TReportPages LayOutReport(const TReportDefinition& definition, TDataSet& rows,
                          const TParams& params, TDateTime printedAt, TReportProgress* progress) {
  return TLayout(definition, rows, params, printedAt, progress).Run();
}

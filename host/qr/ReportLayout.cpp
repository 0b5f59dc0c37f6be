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
  int page;  // counted from 1
  std::size_t later;
  const TReportElement* element;
};

// What the table takes of a band that is drawn.
enum class TTableUse { tuNothing, tuTitle, tuCaptions, tuRow };

class TLayout final : public TReportContext {
 public:
  TLayout(const TReportDefinition& definition, TDataSet& rows, const TParams& params,
          TDateTime printedAt, TReportProgress* progress, const TPagesLaidOut& laidOut)
      : definition_(definition),
        rows_(rows),
        params_(params),
        printedAt_(printedAt),
        progress_(progress),
        laidOut_(laidOut),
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
    std::vector<const TField*> groupFields;
    for (const TReportBand* header : headers_) groupFields.push_back(&Field(header->GroupField()));
    rows_.First();
    StartPage();
    const int levels = static_cast<int>(headers_.size());
    std::vector<AnsiString> keys(headers_.size()), nextKeys(headers_.size());
    ReadKeys(groupFields, keys);
    int opening = 0;
    while (!rows_.Eof()) {
      for (int level = opening; level < levels; ++level) {
        open_ = level;
        StartGroup(level);
        Place(headers_[static_cast<std::size_t>(level)]);
      }
      open_ = levels;
      for (TRunningTotal& total : totals_) total.value += total.element->RowValue(*this);
      Place(detail_);
      // The groups close from the outermost whose key changes at the next row, and every one
      // after the last row; their footers print on the row that ends them.
      rows_.Next();
      int closeFrom = 0;
      if (!rows_.Eof()) {
        ReadKeys(groupFields, nextKeys);
        closeFrom = static_cast<int>(
            std::mismatch(nextKeys.begin(), nextKeys.end(), keys.begin()).first - nextKeys.begin());
        std::swap(keys, nextKeys);
      }
      if (closeFrom < levels) {
        rows_.Prior();
        for (int level = levels - 1; level >= closeFrom; --level) {
          Place(footers_[static_cast<std::size_t>(level)]);
          open_ = level;
        }
        rows_.Next();
      }
      opening = closeFrom;
    }
    open_ = 0;
    Place(summary_);
    FinishPage();
    FillPageCounts();
    pages_.table = table_.Finish();
    pages_.Finish();
    return std::move(pages_);
  }

  const TField& Field(const AnsiString& fieldName) const override {
    // Fields stay while the rows are open; each is found by its name once. A report reads a few
    // fields, so a short list looked through beats hashing the name for each element of each row.
    for (const auto& [name, field] : fields_) {
      if (name == fieldName.bytes()) return *field;
    }
    fields_.emplace_back(fieldName.bytes(), rows_.FieldByName(fieldName));
    return *fields_.back().second;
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
  const TPagesLaidOut& laidOut_;
  double margin_;
  const TReportBand* title_;
  const TReportBand* columns_;
  const TReportBand* detail_;
  const TReportBand* summary_;
  const TReportBand* pageFooter_;
  std::vector<TReportBand*> headers_;
  std::vector<const TReportBand*> footers_;  // of each group level; null when it has none
  std::vector<TRunningTotal> totals_;
  mutable std::vector<std::pair<std::string, const TField*>> fields_;
  // The style of the texts each element of a band prints, by the element's position.
  std::unordered_map<const TReportBand*, std::vector<int>> styles_;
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

  // The group keys of the current row, when there is one.
  void ReadKeys(const std::vector<const TField*>& fields, std::vector<AnsiString>& keys) const {
    if (rows_.Eof()) return;
    for (std::size_t level = 0; level < fields.size(); ++level)
      keys[level] = fields[level]->AsString();
  }

  void StartGroup(int level) {
    for (TRunningTotal& total : totals_) {
      if (total.groupLevel == level) total.value = 0;
    }
  }

  void StartPage() {
    if (laidOut_ && pages_.Count() > 0) laidOut_(pages_, pages_.Count());
    pages_.StartPage();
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
      pageNumber_ = d.page;
      pages_.SetLaterText(d.later, d.element->Text(*this));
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
    pages_.StartLine(top);
    if (use == TTableUse::tuRow) table_.StartRow(band, pageNumber_);
    const std::vector<TReportElement*>& elements = band.Elements();
    const std::vector<int>& styles = StylesOf(band);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const TReportElement& element = *elements[i];
      if (element.ContinuedOnly() && !continued_) continue;
      if (element.NeedsPageCount()) {
        deferred_.push_back({pageNumber_, pages_.AddLaterText(styles[i]), &element});
        continue;
      }
      TReportValue value = element.Value(*this);
      if (value.IsEmpty()) continue;
      pages_.AddText(styles[i], value);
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
    }
    if (use == TTableUse::tuRow) table_.FinishRow();
    const double right = pages_.width - margin_;
    if (band.FrameTop()) pages_.AddRule(margin_, right, 0);
    if (band.FrameBottom()) pages_.AddRule(margin_, right, band.Height());
  }

  // The box and font of the texts each element of the band prints, from the top of the band.
  const std::vector<int>& StylesOf(const TReportBand& band) {
    const auto known = styles_.find(&band);
    if (known != styles_.end()) return known->second;
    std::vector<int> styles;
    for (const TReportElement* element : band.Elements())
      styles.push_back(pages_.TextStyle(PlacedText(*element, margin_, 0, AnsiString())));
    return styles_.emplace(&band, std::move(styles)).first->second;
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
                          const TParams& params, TDateTime printedAt, TReportProgress* progress,
                          const TPagesLaidOut& laidOut) {
  return TLayout(definition, rows, params, printedAt, progress, laidOut).Run();
}

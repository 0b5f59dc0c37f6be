#include "qr/ReportLayout.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include "db/DataSet.h"
#include "db/Fields.h"
#include "db/Params.h"
#include "qr/ReportChart.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportPicture.h"
#include "qr/ReportProgress.h"
#include "qr/ReportTableBuilder.h"
#include "rtl/BrazilianFormat.h"

namespace {
struct TRunningTotal {
  const TReportTotal* element;
  int groupLevel;  // the group whose start sets it back to 0; -1 for none
  double value = 0;
};

// So many cells at most make a point's value in a spreadsheet; a point made of more holds its
// number alone.
constexpr std::size_t kMostPointCells = 255;

constexpr std::size_t kNoElement = static_cast<std::size_t>(-1);

// The points a chart has gathered so far, and where they come from.
struct TChartFeed {
  const TReportChart* chart;
  int resetLevel;                 // the group whose start empties it; -1 for none
  int sourceLevel;                // the group whose every close adds a point; -1 for each row
  const TReportBand* sourceBand;  // the group's footer, or the detail
  std::size_t sourceElement;      // the position in it of the element that prints the value
  std::vector<TChartPoint> points;
  std::vector<std::vector<TTableCell>> cells;  // of each point
  std::vector<bool> lost;                      // a point some of whose numbers no cell holds

  void Clear() {
    points.clear();
    cells.clear();
    lost.clear();
  }
};

// A picture element, with its file read once for every place it prints.
struct TPictureFeed {
  const TReportPicture* picture;
  std::shared_ptr<const TPictureData> file;  // null for a picture of a field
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
      FeedCharts(-1);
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
          FeedCharts(level);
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
  std::vector<TChartFeed> charts_;
  std::vector<TPictureFeed> pictures_;
  // What each element of a band prints with, by the element's position: the style of its texts,
  // and its chart's points for a chart.
  struct TBandLook {
    std::vector<int> styles;
    std::vector<TChartFeed*> charts;
    std::vector<const TPictureFeed*> pictures;
  };
  std::unordered_map<const TReportBand*, TBandLook> looks_;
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
        if (const auto* chart = dynamic_cast<const TReportChart*>(element))
          charts_.push_back(FeedOf(*chart, level));
        if (const auto* picture = dynamic_cast<const TReportPicture*>(element)) {
          pictures_.push_back({picture, picture->FileName().IsEmpty()
                                            ? nullptr
                                            : picture->LoadFile(definition_.Folder())});
        }
      }
    }
  }

  // Where a chart's points come from: the footer of its total's group, or the detail rows with
  // the element that prints its value field, when the detail has one.
  TChartFeed FeedOf(const TReportChart& chart, int resetLevel) const {
    TChartFeed feed{&chart, resetLevel, -1, detail_, kNoElement, {}, {}, {}};
    const TReportTotal* total = chart.SourceTotal();
    if (total) {
      feed.sourceBand = total->Band();
      const auto footer = std::find(footers_.begin(), footers_.end(), feed.sourceBand);
      feed.sourceLevel = static_cast<int>(footer - footers_.begin());
    }
    const std::vector<TReportElement*>& elements = feed.sourceBand->Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const auto* field = dynamic_cast<const TReportField*>(elements[i]);
      if (total ? elements[i] == total
                : field && SameText(field->FieldName(), chart.ValueField())) {
        feed.sourceElement = i;
      }
    }
    return feed;
  }

  // The points that the close of the group at that level (-1: the current row) adds, from the row
  // at hand, before the band that prints their values is placed.
  void FeedCharts(int level) {
    for (TChartFeed& feed : charts_) {
      if (feed.sourceLevel != level) continue;
      const TReportChart& chart = *feed.chart;
      if (level < 0) {
        const TField& value = Field(chart.ValueField());
        AddPoint(feed, FieldText(Field(chart.CategoryField())),
                 value.IsNull() ? 0 : value.AsFloat());
      } else {
        AddPoint(feed, GroupCategory(chart, level), TotalValue(*chart.SourceTotal()));
      }
    }
  }

  // A group's key, or the texts its header's fields print, left to right.
  AnsiString GroupCategory(const TReportChart& chart, int level) const {
    const TReportBand& header = *headers_[static_cast<std::size_t>(level)];
    if (chart.Categories() == TChartCategories::ccKey) return FieldText(Field(header.GroupField()));
    std::vector<const TReportElement*> fields;
    for (const TReportElement* element : header.Elements()) {
      if (dynamic_cast<const TReportField*>(element)) fields.push_back(element);
    }
    std::stable_sort(
        fields.begin(), fields.end(),
        [](const TReportElement* a, const TReportElement* b) { return a->Left() < b->Left(); });
    AnsiString caption;
    for (const TReportElement* field : fields) {
      const AnsiString text = field->Text(*this);
      if (!text.IsEmpty()) caption += (caption.IsEmpty() ? "" : " ") + text;
    }
    return caption;
  }

  static AnsiString FieldText(const TField& field) {
    if (field.IsNull()) return {};
    if (field.AsVariant().IsDateTime()) return field.AsVariant().AsDateTime().DateString();
    const AnsiString text = field.AsString().TrimRight();
    AnsiString brazilian;
    return IsoDateAsBrazilian(text, brazilian) ? brazilian : text;
  }

  // The cell that will hold the value is in the next row of the table, when its band makes one.
  void AddPoint(TChartFeed& feed, const AnsiString& category, double value) {
    const bool inCell = feed.sourceElement != kNoElement && feed.sourceBand->Height() > 0;
    const TTableCell cell{table_.NextRow(),
                          inCell ? table_.ColumnOf(*feed.sourceBand, feed.sourceElement) : 0};
    std::size_t at = 0;
    while (at < feed.points.size() && feed.points[at].category != category) ++at;
    if (at == feed.points.size()) {
      feed.points.push_back({category, 0});
      feed.cells.emplace_back();
      feed.lost.push_back(false);
    }
    feed.points[at].value += value;
    std::vector<TTableCell>& cells = feed.cells[at];
    if (!inCell || cells.size() == kMostPointCells) {
      feed.lost[at] = true;
      cells.clear();
    }
    if (!feed.lost[at]) cells.push_back(cell);
  }

  // A picture of a field shows the current row's image; none when it is null.
  void DrawPicture(const TPictureFeed& feed, TTableUse use) {
    std::shared_ptr<const TPictureData> data = feed.file;
    if (!data) {
      const TField& field = Field(feed.picture->FieldName());
      if (field.IsNull()) return;
      data = PictureOf(field.AsString().bytes());
    }
    pages_.AddPicture(feed.picture->Placed(margin_, 0, data));
    if (use == TTableUse::tuRow || use == TTableUse::tuTitle)
      table_.AddPicture(feed.picture->Placed(0, 0, data), use == TTableUse::tuTitle, pageNumber_);
  }

  void DrawChart(const TChartFeed& feed, TTableUse use) {
    pages_.AddChart(feed.chart->Placed(margin_, 0, feed.points));
    if (use == TTableUse::tuRow) table_.AddChart(feed.chart->Placed(0, 0, feed.points), feed.cells);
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
    for (TChartFeed& feed : charts_) {
      if (feed.resetLevel == level) feed.Clear();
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
    const TBandLook& look = LookOf(band);
    const std::vector<int>& styles = look.styles;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const TReportElement& element = *elements[i];
      if (element.ContinuedOnly() && !continued_) continue;
      if (look.charts[i]) {
        DrawChart(*look.charts[i], use);
        continue;
      }
      if (look.pictures[i]) {
        DrawPicture(*look.pictures[i], use);
        continue;
      }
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

  // The box and font of the texts each element of the band prints, from the top of the band,
  // and the points of its charts.
  const TBandLook& LookOf(const TReportBand& band) {
    const auto known = looks_.find(&band);
    if (known != looks_.end()) return known->second;
    TBandLook look;
    for (const TReportElement* element : band.Elements()) {
      look.styles.push_back(pages_.TextStyle(PlacedText(*element, margin_, 0, AnsiString())));
      const auto feed = std::find_if(charts_.begin(), charts_.end(),
                                     [element](const TChartFeed& f) { return f.chart == element; });
      look.charts.push_back(feed == charts_.end() ? nullptr : &*feed);
      const auto picture =
          std::find_if(pictures_.begin(), pictures_.end(),
                       [element](const TPictureFeed& p) { return p.picture == element; });
      look.pictures.push_back(picture == pictures_.end() ? nullptr : &*picture);
    }
    return looks_.emplace(&band, std::move(look)).first->second;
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

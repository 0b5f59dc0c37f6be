/*
 * Turns the bands of a report run into table rows while they are laid out. The constructor fixes
 * the columns and group captions from the definition, and ColumnsOf works out a band's mapping on
 * first use and keeps it. A row goes through StartRow, AddCell by element position and FinishRow,
 * which joins the pending values into cells and packs the row. Title texts gather apart and become
 * lines only in Finish, the last call. Bands and elements are held by pointer, so the definition
 * must outlive the builder.
 */
#include "qr/ReportTableBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"

namespace {
// A hair inside the element from the edge it is aligned on, so that an edge shared by two
// columns goes to the column the element stands in.
double AnchorOf(const TReportElement& element) {
  // An element at 100 with a width of 50 is anchored at 100.5, 149.5 or 125, for left, right or
  // centre.
  switch (element.Alignment()) {
    case TTextAlignment::taLeftJustify:
      return element.Left() + 0.5;
    case TTextAlignment::taRightJustify:
      return element.Left() + element.Width() - 0.5;
    case TTextAlignment::taCenter:
      return element.Left() + element.Width() / 2.0;
  }
  return element.Left();
}

// Zero anywhere within the column's span, else the gap to its nearer edge: for a column from 100
// to 150, both 90 and 160 are 10 away.
double DistanceTo(const TReportElement& column, double x) {
  if (x < column.Left()) return column.Left() - x;
  return std::max(0.0, x - (column.Left() + column.Width()));
}

std::vector<const TReportElement*> ByLeft(const TReportBand* band) {
  std::vector<const TReportElement*> elements;
  if (band) elements.assign(band->Elements().begin(), band->Elements().end());
  // A stable sort, so elements with the same left edge keep the band's own order.
  std::stable_sort(
      elements.begin(), elements.end(),
      [](const TReportElement* a, const TReportElement* b) { return a->Left() < b->Left(); });
  return elements;
}

TTableRowKind RowKindOf(const TReportBand& band) {
  switch (band.BandType()) {
    case TBandType::rbGroupHeader:
      return TTableRowKind::trGroupHeader;
    case TBandType::rbGroupFooter:
      return TTableRowKind::trGroupFooter;
    case TBandType::rbSummary:
      return TTableRowKind::trSummary;
    default:
      return TTableRowKind::trDetail;
  }
}

// A value alone in its cell keeps its kind, so a number stays a number; a second one turns the
// cell into text, as 12 and "kg" give "12 kg". Empty values add no space.
void Join(TReportValue& cell, TReportValue value) {
  if (value.IsEmpty()) return;
  if (cell.IsEmpty()) {
    cell = std::move(value);
    return;
  }
  if (cell.kind != TReportValue::TKind::vkText) cell = TReportValue::Text(cell.Printed());
  cell.text += " ";
  cell.text += value.Printed();
}
}  // namespace

TTableBuilder::TTableBuilder(const TReportDefinition& definition)
    : reportTitle_(definition.Title()) {
  // The column headers make the columns; a report without them takes its detail band's.
  const TReportBand* headers = definition.BandOf(TBandType::rbColumnHeader);
  const bool fromHeaders = headers && !headers->Elements().empty();
  columns_ = ByLeft(fromHeaders ? headers : definition.BandOf(TBandType::rbDetail));
  for (const TReportElement* column : columns_) {
    TTableColumn out;
    out.width = column->Width();
    out.alignment = column->Alignment();
    // Only columns taken from the detail band are named by their field; those of the headers get
    // their captions from AddCaption, once the headers print.
    if (const auto* field = dynamic_cast<const TReportField*>(column); field && !fromHeaders) {
      out.caption = field->FieldName();
    }
    table_.columns.push_back(out);
  }
  for (const TReportBand* header : definition.GroupHeaders()) {
    // Both lists grow together, so a group's header and footer share one index, which is its
    // level.
    groupHeaders_.push_back(header);
    groupFooters_.push_back(definition.GroupFooter(header->GroupField()));
    AnsiString caption;
    for (const TReportElement* element : ByLeft(header)) {
      const auto* label = dynamic_cast<const TReportLabel*>(element);
      if (label && !label->ContinuedOnly()) {
        caption += (caption.IsEmpty() ? "" : " ") + label->Caption();
      }
    }
    table_.groupCaptions.push_back(caption.IsEmpty() ? header->GroupField() : caption);
  }
}

const TTableBuilder::TBandColumns& TTableBuilder::ColumnsOf(const TReportBand& band) {
  // The map keeps its entries in place as it grows, so the reference returned, and row_ made from
  // it, stay valid when other bands are added.
  auto known = bands_.find(&band);
  if (known != bands_.end()) return known->second;
  TBandColumns columns;
  const std::vector<TReportElement*>& elements = band.Elements();
  for (const TReportElement* element : elements) {
    // Among columns that overlap, the one whose anchor is nearest.
    const double x = AnchorOf(*element);
    // The pairs compare by distance first, then by anchor. With left aligned columns at 0 to 100
    // and 50 to 150, an anchor at 60 lies in both; the second wins, 9.5 from its anchor against
    // 59.5.
    const auto fit = [x](const TReportElement& column) {
      return std::make_pair(DistanceTo(column, x), std::abs(AnchorOf(column) - x));
    };
    std::size_t best = 0;
    for (std::size_t c = 1; c < columns_.size(); ++c) {
      // Strictly less, so on a full tie the column further left stays.
      if (fit(*columns_[c]) < fit(*columns_[best])) best = c;
    }
    // Without columns this is still 0, an index that fits no cell; FinishRow checks for that
    // before using it.
    columns.columnOf.push_back(best);
    columns.field.push_back(dynamic_cast<const TReportField*>(element) != nullptr);
  }
  for (std::size_t level = 0; level < groupHeaders_.size(); ++level) {
    if (groupHeaders_[level] == &band || groupFooters_[level] == &band) {
      columns.level = static_cast<int>(level);
    }
  }
  // Positions sorted by column, then by left edge, so that FinishRow joins the texts of a shared
  // column from left to right whatever their order in the band.
  for (std::size_t i = 0; i < elements.size(); ++i) columns.order.push_back(i);
  std::stable_sort(columns.order.begin(), columns.order.end(), [&](std::size_t a, std::size_t b) {
    return std::make_pair(columns.columnOf[a], elements[a]->Left()) <
           std::make_pair(columns.columnOf[b], elements[b]->Left());
  });
  return bands_.emplace(&band, std::move(columns)).first->second;
}

void TTableBuilder::AddTitle(const TReportElement& element, const TReportValue& value) {
  if (!value.IsEmpty()) title_.push_back({&element, value.Printed()});
}

void TTableBuilder::AddCaption(const TReportElement& element, const TReportValue& value) {
  // Matched by the element itself, not its place: one that made no column is passed over.
  const auto column = std::find(columns_.begin(), columns_.end(), &element);
  if (column != columns_.end()) {
    table_.columns[static_cast<std::size_t>(column - columns_.begin())].caption = value.Printed();
  }
}

void TTableBuilder::StartRow(const TReportBand& band, int page) {
  row_ = &ColumnsOf(band);
  // One empty slot for each element of the band; AddCell's index must be a position in that same
  // band.
  pending_.assign(band.Elements().size(), TReportValue());
  // The row is filled in place, so that its cells keep the room they had.
  current_.kind = RowKindOf(band);
  current_.page = page;
  current_.level = row_->level;
  current_.group = AnsiString();
  current_.cells.clear();
}

void TTableBuilder::AddCell(std::size_t index, TReportValue value) {
  pending_[index] = std::move(value);
}

void TTableBuilder::AddChart(TPageChart chart, std::vector<std::vector<TTableCell>> cells) {
  // The row is packed only in FinishRow, so the count of rows so far is the index it will get; a
  // chart must be added before that.
  table_.charts.push_back({table_.rows.size(), current_.page, std::move(chart), std::move(cells)});
}

void TTableBuilder::AddPicture(TPagePicture picture, bool title, int page) {
  table_.pictures.push_back({table_.rows.size(), title, page, std::move(picture)});
}

void TTableBuilder::FinishRow() {
  TTableRow& row = current_;
  if (row.kind == TTableRowKind::trGroupHeader) {
    TReportValue group;
    // The group's name is joined from copies, before the loop below moves the same values into the
    // cells.
    for (std::size_t index : row_->order) {
      if (row_->field[index]) Join(group, pending_[index]);
    }
    row.group = group.Printed();
  }
  // Every row gets a cell for each column, empty where nothing printed.
  row.cells.resize(columns_.size());
  if (!columns_.empty()) {
    for (std::size_t index : row_->order) {
      Join(row.cells[row_->columnOf[index]], std::move(pending_[index]));
    }
  }
  table_.rows.push_back(row);
}

TReportTable TTableBuilder::Finish() {
  // The title's texts as lines, each line's texts from left to right.
  std::stable_sort(title_.begin(), title_.end(), [](const TTitlePiece& a, const TTitlePiece& b) {
    return std::make_pair(a.element->Top(), a.element->Left()) <
           std::make_pair(b.element->Top(), b.element->Left());
  });
  for (std::size_t i = 0; i < title_.size(); ++i) {
    const TReportElement& element = *title_[i].element;
    // Texts share a line only when their tops are exactly equal.
    if (i == 0 || title_[i - 1].element->Top() != element.Top()) {
      table_.title.push_back({title_[i].text, false, element.FontSize()});
    } else {
      table_.title.back().text += " " + title_[i].text;
    }
    TTableLine& line = table_.title.back();
    // One bold text makes the whole line bold, and the largest size counts: 9 and 12 points give
    // 12.
    line.bold = line.bold || element.FontStyle().count(TFontStyle::fsBold) > 0;
    line.fontSize = std::max(line.fontSize, element.FontSize());
  }
  // A run whose title band printed no text takes the definition's title as its one line.
  if (table_.title.empty()) table_.title.push_back({reportTitle_, true, 14});
  table_.rows.Finish();
  // The table is moved out, so the builder cannot be used for more rows afterwards.
  return std::move(table_);
}

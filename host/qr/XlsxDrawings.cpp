/*
 * Places charts and pictures in two stages, because a chart's formulas need the sheet rows of
 * cells that are written one by one. The constructor picks what the chosen pages hold and which
 * table rows feed the charts. AfterRow, called in table order, records where each row went and
 * reserves room for its charts. Finish then inserts the pictures, fills the data sheet and builds
 * each chart over it. The table must outlive this object, which keeps pointers into it, and this
 * object must live until the workbook is closed.
 */
#include "qr/XlsxDrawings.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "qr/PageChart.h"
#include "qr/PicturePainter.h"

namespace {
const char* const kDataSheet = "Dados dos gráficos";

// Excel's pixels are 1/96 inch; a chart is 480 by 288 of them unless scaled.
double PixelsOf(double points) {
  return points * 96.0 / 72.0;
}

// The pixels of a row of the default height.
constexpr double kRowPixels = 20;

std::string NumberFormat(int decimals) {
  // 2 decimals give "#,##0.00"; 0 or fewer give "#,##0".
  return decimals <= 0 ? std::string("#,##0") : "#,##0." + std::string(decimals, '0');
}

std::string Quoted(const std::string& sheet) {
  // The quotes let a formula name a sheet with spaces; the name itself must hold no apostrophe.
  return "'" + sheet + "'!";
}

uint8_t TypeOf(TChartKind kind) {
  switch (kind) {
    case TChartKind::ckBar:
      return LXW_CHART_BAR;
    case TChartKind::ckColumn:
      return LXW_CHART_COLUMN;
    case TChartKind::ckLine:
      return LXW_CHART_LINE;
    case TChartKind::ckPie:
      return LXW_CHART_PIE;
  }
  return LXW_CHART_COLUMN;
}
}  // namespace

TXlsxDrawings::TXlsxDrawings(lxw_workbook* book, const TReportTable& table,
                             const TPageSelection& chosen, std::string sheetName,
                             std::function<void(lxw_error)> check)
    : sheetName_(std::move(sheetName)), check_(std::move(check)) {
  for (const TTableChart& chart : table.charts) {
    if (!chosen.Contains(chart.page)) continue;
    charts_.push_back(&chart);
    for (const std::vector<TTableCell>& cells : chart.cells) {
      for (const TTableCell& cell : cells) wanted_.insert(cell.row);
    }
  }
  for (const TTablePicture& picture : table.pictures) {
    if (chosen.Contains(picture.page)) pictures_.push_back(&picture);
  }
  if (!charts_.empty()) {
    data_ = workbook_add_worksheet(book, kDataSheet);
    // check_ must not return for an error, as data_ is used right after.
    if (!data_) check_(LXW_ERROR_MEMORY_MALLOC_FAILED);
    // Wide enough for a category's name and a total of millions, in characters.
    check_(worksheet_set_column(data_, 0, 0, 36, nullptr));
    check_(worksheet_set_column(data_, 1, 1, 18, nullptr));
  }
}

lxw_row_t TXlsxDrawings::AfterRow(std::size_t index, const TTableRow& cells, lxw_row_t row) {
  // Every written row is noted, with a picture or not, and InsertPictures looks up the ones it
  // needs.
  pictureRows_.emplace(index, row);
  if (wanted_.count(index)) {
    rows_[index] = row;
    for (std::size_t c = 0; c < cells.cells.size(); ++c) {
      if (cells.cells[c].kind == TReportValue::TKind::vkNumber) numbers_.insert({index, c});
    }
  }
  double height = 0;
  const std::size_t from = next_;
  // This relies on charts_ being in row order: next_ moves on only when the chart it stands at
  // belongs to this row.
  while (next_ < charts_.size() && charts_[next_]->row == index) {
    // Charts of one band share the blank rows, so the lowest bottom edge decides how many there
    // are.
    height = std::max(height, charts_[next_]->chart.top + charts_[next_]->chart.height);
    ++next_;
  }
  if (next_ == from) return 0;
  // One entry for each chart passed, so that anchors_[k] belongs to charts_[k].
  anchors_.insert(anchors_.end(), next_ - from, row + 1);
  // Rounded up so that the next row clears the chart: 216 points are 288 pixels, or 14.4 rows, so
  // 15 are left blank.
  return static_cast<lxw_row_t>(std::ceil(PixelsOf(height) / kRowPixels));
}

std::string TXlsxDrawings::Formula(const std::vector<TTableCell>& cells) const {
  if (cells.empty()) return {};
  std::string sum;
  for (const TTableCell& cell : cells) {
    const auto row = rows_.find(cell.row);
    // One cell that was not written, or holds no number, drops the whole formula, since a sum of
    // the others would be wrong; the caller then writes the plain value.
    if (row == rows_.end() || !numbers_.count({cell.row, cell.column})) return {};
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell_abs(name, row->second, static_cast<lxw_col_t>(cell.column), 1, 1);
    sum += (sum.empty() ? "" : ",") + Quoted(sheetName_) + name;
  }
  // One cell gives ='Relatório'!$B$5; two give =SUM('Relatório'!$B$5,'Relatório'!$B$9).
  return cells.size() == 1 ? "=" + sum : "=SUM(" + sum + ")";
}

void TXlsxDrawings::InsertPictures(lxw_worksheet* sheet) {
  for (const TTablePicture* placed : pictures_) {
    const TPagePicture& picture = placed->picture;
    const auto row = pictureRows_.find(placed->row);
    // A title's picture needs no recorded row, as it goes to row 0; any other is left out when its
    // row was not written.
    if (!picture.data || (!placed->title && row == pictureRows_.end())) continue;
    // The image as the spreadsheet shows it: a drawing drawn at twice the pixels of its box.
    QImage image;
    if (picture.data->svg) {
      QSvgRenderer drawing(QByteArray::fromStdString(picture.data->bytes));
      const QRectF box = PictureBox(picture, drawing.viewBoxF().size());
      // A box 72 points wide becomes 192 pixels. At least 1 by 1 is kept, because an image with a
      // zero side is null and cannot be painted on.
      image =
          QImage((box.size() * 2 * 96.0 / 72.0).toSize().expandedTo({1, 1}), QImage::Format_ARGB32);
      // A new QImage holds undefined pixels until it is filled.
      image.fill(Qt::transparent);
      QPainter painter(&image);
      drawing.render(&painter);
    } else {
      image = QImage::fromData(QByteArray::fromStdString(picture.data->bytes));
    }
    const QRectF box = PictureBox(picture, QSizeF(image.size()));
    if (image.isNull() || box.isEmpty()) continue;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // A deque does not move its strings as it grows, so the pointers already given to the library
    // stay good.
    images_.push_back(png.toStdString());
    lxw_image_options options{};
    options.x_offset = static_cast<int32_t>(PixelsOf(box.left()));
    options.y_offset = static_cast<int32_t>(PixelsOf(box.top()));
    // Brings the image back to its box: 72 points are 96 pixels, so a drawing 192 pixels wide is
    // scaled by 0.5.
    options.x_scale = PixelsOf(box.width()) / image.width();
    options.y_scale = PixelsOf(box.height()) / image.height();
    const std::string& bytes = images_.back();
    check_(worksheet_insert_image_buffer_opt(sheet, placed->title ? 0 : row->second, 0,
                                             reinterpret_cast<const unsigned char*>(bytes.data()),
                                             bytes.size(), &options));
  }
}

void TXlsxDrawings::Finish(lxw_workbook* book, lxw_worksheet* sheet) {
  InsertPictures(sheet);
  lxw_row_t at = 0;
  // A chart whose row was never reached has no anchor and is left out.
  for (std::size_t k = 0; k < charts_.size() && k < anchors_.size(); ++k) {
    const TTableChart& table = *charts_[k];
    const TPageChart& chart = table.chart;
    // The chart's title, then a row for each point: its category and its value.
    const std::string title = chart.title.ToUtf8();
    // The data sheet is filled strictly downwards, and left to right in a row, as the library's
    // constant memory mode requires.
    check_(
        worksheet_write_string(data_, at, 0, title.empty() ? "Gráfico" : title.c_str(), nullptr));
    const lxw_row_t firstPoint = at + 1;
    lxw_format* number = workbook_add_format(book);
    format_set_num_format(number, NumberFormat(chart.decimals).c_str());
    for (std::size_t p = 0; p < chart.points.size(); ++p) {
      const lxw_row_t row = firstPoint + static_cast<lxw_row_t>(p);
      const TChartPoint& point = chart.points[p];
      check_(worksheet_write_string(data_, row, 0, point.category.ToUtf8().c_str(), nullptr));
      // cells must have an entry for each point, even an empty one; at throws otherwise.
      const std::string formula = Formula(table.cells.at(p));
      // The formula is stored with the point's value as its result, for programs that show a sheet
      // without recalculating it.
      check_(formula.empty() ? worksheet_write_number(data_, row, 1, point.value, number)
                             : worksheet_write_formula_num(data_, row, 1, formula.c_str(), number,
                                                           point.value));
    }
    // A blank row parts the charts' data: with the title at row 0 and 3 points in rows 1 to 3, the
    // next title goes to row 5, and lastPoint below is 5 - 2 = 3.
    at = firstPoint + static_cast<lxw_row_t>(chart.points.size()) + 1;
    // Without points the range would end before it starts, and fills.front() below would have
    // nothing to return.
    if (chart.points.empty()) continue;

    lxw_chart* native = workbook_add_chart(book, TypeOf(chart.kind));
    if (!native) check_(LXW_ERROR_MEMORY_MALLOC_FAILED);
    lxw_chart_series* series = chart_add_series(native, nullptr, nullptr);
    const lxw_row_t lastPoint = at - 2;
    chart_series_set_categories(series, kDataSheet, firstPoint, 0, lastPoint, 0);
    chart_series_set_values(series, kDataSheet, firstPoint, 1, lastPoint, 1);
    if (!title.empty()) {
      chart_series_set_name(series, title.c_str());
      chart_title_set_name(native, title.c_str());
    } else {
      chart_title_off(native);
    }
    if (chart.values) {
      chart_series_set_labels(series);
      chart_series_set_labels_num_format(series, NumberFormat(chart.decimals).c_str());
    }
    // A pie's legend names its slices; the axis names the bars and the line's points.
    if (!chart.legend || chart.kind != TChartKind::ckPie)
      chart_legend_set_position(native, LXW_CHART_LEGEND_NONE);
    // Both vectors get their full size first, because the pointers taken into them would dangle if
    // they grew.
    std::vector<lxw_chart_fill> fills(chart.points.size());
    std::vector<lxw_chart_point> points(chart.points.size());
    std::vector<lxw_chart_point*> pointers;
    for (std::size_t p = 0; p < chart.points.size(); ++p) {
      // Colors repeat when there are more points than colors: with 3 of them, the fourth point
      // takes the first.
      fills[p].color = chart.colors.empty() ? 0x1F4E79 : chart.colors[p % chart.colors.size()];
      points[p].fill = &fills[p];
      pointers.push_back(&points[p]);
    }
    // The library finds the end of the list by this null.
    pointers.push_back(nullptr);
    lxw_chart_line line{};
    // A line has one color for the whole series, the first point's; the other kinds color each
    // point.
    if (chart.kind == TChartKind::ckLine) {
      line.color = fills.front().color;
      chart_series_set_line(series, &line);
    } else {
      check_(chart_series_set_points(series, pointers.data()));
    }
    lxw_chart_options options{};
    options.x_offset = static_cast<int32_t>(PixelsOf(chart.left));
    options.y_offset = static_cast<int32_t>(PixelsOf(chart.top));
    // A chart 360 points wide is 480 pixels, a scale of 1.
    options.x_scale = PixelsOf(chart.width) / 480.0;
    options.y_scale = PixelsOf(chart.height) / 288.0;
    check_(worksheet_insert_chart_opt(sheet, anchors_[k], 0, native, &options));
  }
}

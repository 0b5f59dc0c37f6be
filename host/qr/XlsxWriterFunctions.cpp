// The functions of libxlsxwriter that the spreadsheet export calls, each a call of the library's
// own (rtl/LibraryOnUse.h).
#include <xlsxwriter.h>

#include "qr/XlsxWriterLibrary.h"

// The library object is a static inside the function, so it is built on the first call and not at
// program start. C++ builds it once even when threads make that first call together, and each
// wrapper below shares it.
TLibraryOnUse& XlsxWriterLibrary() {
  // The number in the file name is part of the library's binary interface. The header compiled
  // against and the file named here have to agree, since calls go through pointers that nothing
  // checks at run time.
  static TLibraryOnUse library("libxlsxwriter.so.4", "de planilhas (XLSX)");
  return library;
}

// Passes the accessor itself, not its result, together with the bare function name. The wrappers
// then call what it declares under the name function, so that name is taken inside each of them.
#define XLSX_FUNCTION(name) LIBRARY_FUNCTION(XlsxWriterLibrary, name)

extern "C" {
// These definitions carry the names, parameters and C linkage that xlsxwriter.h declares, so
// callers use the library's ordinary interface and land here. A parameter list that differs from
// the header's is a conflicting declaration and does not compile.
lxw_chart_series* chart_add_series(lxw_chart* chart, const char* categories, const char* values) {
  XLSX_FUNCTION(chart_add_series);
  return function(chart, categories, values);
}
void chart_legend_set_position(lxw_chart* chart, uint8_t position) {
  XLSX_FUNCTION(chart_legend_set_position);
  function(chart, position);
}
// Rows and columns count from 0 and both ends belong to the range: rows 4 to 9 are six categories.
void chart_series_set_categories(lxw_chart_series* series, const char* sheetname,
                                 lxw_row_t first_row, lxw_col_t first_col, lxw_row_t last_row,
                                 lxw_col_t last_col) {
  XLSX_FUNCTION(chart_series_set_categories);
  function(series, sheetname, first_row, first_col, last_row, last_col);
}
void chart_series_set_labels(lxw_chart_series* series) {
  XLSX_FUNCTION(chart_series_set_labels);
  function(series);
}
void chart_series_set_labels_num_format(lxw_chart_series* series, const char* num_format) {
  XLSX_FUNCTION(chart_series_set_labels_num_format);
  function(series, num_format);
}
void chart_series_set_line(lxw_chart_series* series, lxw_chart_line* line) {
  XLSX_FUNCTION(chart_series_set_line);
  function(series, line);
}
void chart_series_set_name(lxw_chart_series* series, const char* name) {
  XLSX_FUNCTION(chart_series_set_name);
  function(series, name);
}
// The array carries no length: the library reads pointers until it meets a null one, so the caller
// must end it with null.
lxw_error chart_series_set_points(lxw_chart_series* series, lxw_chart_point** points) {
  XLSX_FUNCTION(chart_series_set_points);
  return function(series, points);
}
void chart_series_set_values(lxw_chart_series* series, const char* sheetname, lxw_row_t first_row,
                             lxw_col_t first_col, lxw_row_t last_row, lxw_col_t last_col) {
  XLSX_FUNCTION(chart_series_set_values);
  function(series, sheetname, first_row, first_col, last_row, last_col);
}
void chart_title_off(lxw_chart* chart) {
  XLSX_FUNCTION(chart_title_off);
  function(chart);
}
void chart_title_set_name(lxw_chart* chart, const char* name) {
  XLSX_FUNCTION(chart_title_set_name);
  function(chart, name);
}
void format_set_align(lxw_format* format, uint8_t alignment) {
  XLSX_FUNCTION(format_set_align);
  function(format, alignment);
}
void format_set_bold(lxw_format* format) {
  XLSX_FUNCTION(format_set_bold);
  function(format);
}
void format_set_bottom(lxw_format* format, uint8_t style) {
  XLSX_FUNCTION(format_set_bottom);
  function(format, style);
}
void format_set_font_size(lxw_format* format, double size) {
  XLSX_FUNCTION(format_set_font_size);
  function(format, size);
}
void format_set_num_format(lxw_format* format, const char* num_format) {
  XLSX_FUNCTION(format_set_num_format);
  function(format, num_format);
}
// Writes into the caller's buffer without knowing its size, so the buffer must hold the longest
// cell name. Row 4 and column 1 with both flags set give $B$5.
void lxw_rowcol_to_cell_abs(char* cell_name, lxw_row_t row, lxw_col_t col, uint8_t abs_row,
                            uint8_t abs_col) {
  XLSX_FUNCTION(lxw_rowcol_to_cell_abs);
  function(cell_name, row, col, abs_row, abs_col);
}
// The text belongs to the library; the caller must not free it.
char* lxw_strerror(lxw_error error_num) {
  XLSX_FUNCTION(lxw_strerror);
  return function(error_num);
}
// Releases a workbook without writing its file, for an export given up halfway. It must not follow
// workbook_close, which has already released the workbook.
void lxw_workbook_free(lxw_workbook* workbook) {
  XLSX_FUNCTION(lxw_workbook_free);
  function(workbook);
}
// The chart belongs to the workbook and goes with it, so callers never free it.
lxw_chart* workbook_add_chart(lxw_workbook* workbook, uint8_t chart_type) {
  XLSX_FUNCTION(workbook_add_chart);
  return function(workbook, chart_type);
}
// The format belongs to the workbook too; cells refer to it until the file is written, so a later
// change to it also shows in cells written earlier.
lxw_format* workbook_add_format(lxw_workbook* workbook) {
  XLSX_FUNCTION(workbook_add_format);
  return function(workbook);
}
// Returns null when the name is refused, for instance when it is longer than 31 characters or
// already in use.
lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname) {
  XLSX_FUNCTION(workbook_add_worksheet);
  return function(workbook, sheetname);
}
// The file is put together here, so a full disk or an unwritable folder shows up in this result.
// The workbook and all it owns are gone afterwards, on failure as well.
lxw_error workbook_close(lxw_workbook* workbook) {
  XLSX_FUNCTION(workbook_close);
  return function(workbook);
}
lxw_workbook* workbook_new_opt(const char* filename, lxw_workbook_options* options) {
  XLSX_FUNCTION(workbook_new_opt);
  return function(filename, options);
}
lxw_error workbook_set_properties(lxw_workbook* workbook, lxw_doc_properties* properties) {
  XLSX_FUNCTION(workbook_set_properties);
  return function(workbook, properties);
}
lxw_error worksheet_autofilter(lxw_worksheet* worksheet, lxw_row_t first_row, lxw_col_t first_col,
                               lxw_row_t last_row, lxw_col_t last_col) {
  XLSX_FUNCTION(worksheet_autofilter);
  return function(worksheet, first_row, first_col, last_row, last_col);
}
// A height of 0 leaves the number of pages down open, so 1 and 0 mean one page wide and as long as
// needed.
void worksheet_fit_to_pages(lxw_worksheet* worksheet, uint16_t width, uint16_t height) {
  XLSX_FUNCTION(worksheet_fit_to_pages);
  function(worksheet, width, height);
}
// Names the first cell that scrolls, not the last frozen one: row 3 and column 0 keep rows 0 to 2
// in view.
void worksheet_freeze_panes(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col) {
  XLSX_FUNCTION(worksheet_freeze_panes);
  function(worksheet, row, col);
}
lxw_error worksheet_insert_chart_opt(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                     lxw_chart* chart, lxw_chart_options* user_options) {
  XLSX_FUNCTION(worksheet_insert_chart_opt);
  return function(worksheet, row, col, chart, user_options);
}
lxw_error worksheet_insert_image_buffer_opt(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                            const unsigned char* image_buffer, size_t image_size,
                                            lxw_image_options* options) {
  XLSX_FUNCTION(worksheet_insert_image_buffer_opt);
  return function(worksheet, row, col, image_buffer, image_size, options);
}
lxw_error worksheet_repeat_rows(lxw_worksheet* worksheet, lxw_row_t first_row, lxw_row_t last_row) {
  XLSX_FUNCTION(worksheet_repeat_rows);
  return function(worksheet, first_row, last_row);
}
lxw_error worksheet_set_column(lxw_worksheet* worksheet, lxw_col_t first_col, lxw_col_t last_col,
                               double width, lxw_format* format) {
  XLSX_FUNCTION(worksheet_set_column);
  return function(worksheet, first_col, last_col, width, format);
}
lxw_error worksheet_set_footer(lxw_worksheet* worksheet, const char* string) {
  XLSX_FUNCTION(worksheet_set_footer);
  return function(worksheet, string);
}
// An ampersand starts a control code in headers and footers, so one meant as text has to be
// doubled.
lxw_error worksheet_set_header(lxw_worksheet* worksheet, const char* string) {
  XLSX_FUNCTION(worksheet_set_header);
  return function(worksheet, string);
}
void worksheet_set_landscape(lxw_worksheet* worksheet) {
  XLSX_FUNCTION(worksheet_set_landscape);
  function(worksheet);
}
void worksheet_set_paper(lxw_worksheet* worksheet, uint8_t paper_type) {
  XLSX_FUNCTION(worksheet_set_paper);
  function(worksheet, paper_type);
}
// A spreadsheet date is a number of days, so without a date format in format the cell shows that
// bare number.
lxw_error worksheet_write_datetime(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                   lxw_datetime* datetime, lxw_format* format) {
  XLSX_FUNCTION(worksheet_write_datetime);
  return function(worksheet, row, col, datetime, format);
}
// The result is stored beside the formula, for programs that show a file without calculating it.
lxw_error worksheet_write_formula_num(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                      const char* formula, lxw_format* format, double result) {
  XLSX_FUNCTION(worksheet_write_formula_num);
  return function(worksheet, row, col, formula, format, result);
}
lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                 double number, lxw_format* format) {
  XLSX_FUNCTION(worksheet_write_number);
  return function(worksheet, row, col, number, format);
}
// An empty string with a format gives a blank formatted cell; with a null format nothing is
// written.
lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                 const char* string, lxw_format* format) {
  XLSX_FUNCTION(worksheet_write_string);
  return function(worksheet, row, col, string, format);
}
}

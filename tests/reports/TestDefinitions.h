#pragma once
// Report definitions written by tests: a query text and bands of elements, as definition text; and
// a laid-out page read back as lines.
#include <string>
#include <vector>

struct TReportPage;
class TTableRows;
struct TTableRow;

// A definition of one query text and its bands; the text's quotes are doubled as definitions
// write them.
std::string Definition(const std::string& sql, const std::string& bands);
// A band with its elements; group names the field of a group band. props are more property
// lines, indented as a band's.
std::string Band(const std::string& name, const char* type, int height, const std::string& elements,
                 const std::string& group = "", const std::string& props = "");
// An element 120 points wide; props are its property lines.
std::string Element(const std::string& name, const char* cls, int left, const std::string& props);
std::string Label(const std::string& name, int left, const std::string& caption);
std::string Field(const std::string& name, int left, const std::string& field);
std::string Count(const std::string& name, int left, const std::string& field = "");

// A page's texts as lines: those that share a top, from left to right.
std::vector<std::string> Lines(const TReportPage& page);
// A table's rows, in order.
std::vector<TTableRow> RowsOf(const TTableRows& rows);

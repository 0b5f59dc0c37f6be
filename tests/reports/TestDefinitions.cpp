/*
 * Builds report definition text from nested pieces and flattens laid-out pages and table rows into
 * plain vectors that tests can compare. Element text goes into a band's text and band text into
 * the definition, each piece carrying its own indentation and closing end.
 */
#include "TestDefinitions.h"

#include <algorithm>
#include <map>

#include "qr/ReportPages.h"

std::string Definition(const std::string& sql, const std::string& bands) {
  std::string quoted;
  // Only the query text has its quotes doubled, so 'x' becomes ''x''; captions, field names and
  // props go in as given.
  for (char c : sql) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return "object rptLayout: TReportDefinition\n"
         "  ReportCode = 'T'\n"
         "  Title = 'Layout'\n"
         "  object qry: TADOIBQuery\n"
         "    SQL.Strings = ('" +
         quoted +
         "')\n"
         "  end\n" +
         bands + "end\n";
}

std::string Band(const std::string& name, const char* type, int height, const std::string& elements,
                 const std::string& group, const std::string& props) {
  // Properties come before the nested elements, so props must be whole lines ending in a newline.
  return "  object " + name + ": TReportBand\n    BandType = " + type +
         "\n    Height = " + std::to_string(height) + "\n" +
         (group.empty() ? "" : "    GroupField = '" + group + "'\n") + props + elements + "  end\n";
}

std::string Element(const std::string& name, const char* cls, int left, const std::string& props) {
  return "    object " + name + ": " + cls + "\n      Left = " + std::to_string(left) +
         "\n      Width = 120\n" + props + "    end\n";
}

std::string Label(const std::string& name, int left, const std::string& caption) {
  return Element(name, "TReportLabel", left, "      Caption = '" + caption + "'\n");
}

std::string Field(const std::string& name, int left, const std::string& field) {
  return Element(name, "TReportField", left, "      FieldName = '" + field + "'\n");
}

std::string Count(const std::string& name, int left, const std::string& field) {
  // With no field the FieldName line is left out, and the total has only its kind.
  return Element(
      name, "TReportTotal", left,
      (field.empty() ? "" : "      FieldName = '" + field + "'\n") + "      Kind = tkCount\n");
}

std::vector<std::string> Lines(const TReportPage& page) {
  // Keyed by the exact top, so the map yields lines downwards and texts whose tops differ slightly
  // fall on separate lines.
  std::map<double, std::vector<const TPageText*>> rows;
  for (const TPageText& text : page.texts) rows[text.top].push_back(&text);
  std::vector<std::string> lines;
  for (auto& [top, texts] : rows) {
    // Texts may be stored in any order; lefts 0, 130 and 260 give "fim bloco 1.024 1.024".
    std::sort(texts.begin(), texts.end(),
              [](const TPageText* a, const TPageText* b) { return a->left < b->left; });
    std::string line;
    for (const TPageText* t : texts) line += (line.empty() ? "" : " ") + t->text.ToUtf8();
    lines.push_back(line);
  }
  return lines;
}

std::vector<TTableRow> RowsOf(const TTableRows& rows) {
  std::vector<TTableRow> all;
  rows.ForEach([&all](const TTableRow& row) {
    all.push_back(row);
    return true;
  });
  return all;
}

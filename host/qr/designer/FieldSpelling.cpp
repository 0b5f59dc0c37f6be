/*
 * Gives the query's columns the spelling that the definition uses. It fills a map from the
 * capitalised name to a spelling, first from the bands' groups, fields and totals and then from
 * the SQL texts, and looks each column up in it. The first spelling entered wins, so the order of
 * filling is the order of preference.
 */
#include "qr/designer/FieldSpelling.h"

#include <map>
#include <string>

#include "qr/ReportDefinition.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Ascii.h"

namespace {
// Only the key is capitalised: "Total" and "TOTAL" share one key, while the map's value keeps the
// letters as written.
std::string Key(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = Ascii::ToUpper(c);
  return key;
}

bool IsWordChar(char c) {
  return Ascii::IsLetterOrDigit(c) || c == '_' || c == '$';
}

// The words of an SQL text outside its quoted texts, each kept in the spelling it first has.
void AddWords(const std::vector<AnsiString>& lines, std::map<std::string, std::string>& spelled) {
  // Declared outside the loop over the lines, so a quoted text may run on into the next line. A
  // doubled quote inside one flips the flag twice and leaves it as it was.
  bool quoted = false;
  for (const AnsiString& line : lines) {
    const std::string& text = line.bytes();
    for (std::size_t at = 0; at < text.size();) {
      if (text[at] == '\'') {
        quoted = !quoted;
        ++at;
      } else if (quoted || !IsWordChar(text[at])) {
        ++at;
      } else {
        std::size_t end = at;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        const std::string word = text.substr(at, end - at);
        // Keywords and table names get in too; they do no harm, as the map is only asked for
        // column names.
        spelled.emplace(Key(word), word);
        at = end;
      }
    }
  }
}

void AddName(const AnsiString& name, std::map<std::string, std::string>& spelled) {
  if (!name.IsEmpty()) spelled.emplace(Key(name.bytes()), name.bytes());
}
}  // namespace

std::vector<TQueryColumn> SpelledAsDefinition(std::vector<TQueryColumn> columns,
                                              const TReportDefinition& definition) {
  std::map<std::string, std::string> spelled;
  for (const TReportBand* band : definition.Bands()) {
    AddName(band->GroupField(), spelled);
    for (const TReportElement* element : band->Elements()) {
      if (const auto* field = dynamic_cast<const TReportField*>(element)) {
        AddName(field->FieldName(), spelled);
      } else if (const auto* total = dynamic_cast<const TReportTotal*>(element)) {
        AddName(total->FieldName(), spelled);
      }
    }
  }
  if (const TADOIBQuery* query = definition.Query()) {
    for (const auto* text :
         {&query->SQL(), &query->SQL_ORACLE(), &query->SQL_MSSQL(), &query->SQL_IB()}) {
      AddWords(*text, spelled);
    }
  }
  for (TQueryColumn& column : columns) {
    const auto at = spelled.find(Key(column.name.bytes()));
    if (at != spelled.end()) column.name = AnsiString(at->second);
  }
  return columns;
}

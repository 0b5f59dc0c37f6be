#pragma once
// The names of the query's columns as the definition writes them. Engines differ in the letters
// they give an unquoted name back in (PostgreSQL in small letters, Firebird in capitals, SQLite as
// the text wrote it), while a field is found whatever its letters; the designer shows, and drops
// onto the page, one spelling on every engine.
#include <vector>

#include "qr/ReportRun.h"

class TReportDefinition;

// Each column named as the definition's fields, totals and groups name it; else as its query's
// texts first write the word; else as the engine gave it.
std::vector<TQueryColumn> SpelledAsDefinition(std::vector<TQueryColumn> columns,
                                              const TReportDefinition& definition);

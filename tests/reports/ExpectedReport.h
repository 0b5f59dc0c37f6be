#pragma once
// What a sample report prints for the rows of a query run by hand: the group headers, a line for
// each service, the group footers with their counts and totals, and the summary, as pdftotext
// reads them back.
#include <QVariant>
#include <string>
#include <vector>

struct TGroupLines {
  std::string header;  // "Loja"
  std::string footer;  // "Total da loja"
  int keyColumn;
  int nameColumn;
};

// rows hold the groups' columns, then the service's code and name, the count of sale lines, the
// quantity and the value, in the report's order. With agreeing, a count's caption agrees with its
// number ("1 serviço"), as the shipped reports print it; else it is always plural.
std::vector<std::string> ExpectedBody(const std::vector<std::vector<QVariant>>& rows,
                                      const std::vector<TGroupLines>& groups, bool agreeing = true);
// The lines after the title band: every page's column headers and page footer taken out, and the
// group headers repeated on a new page, each checked to repeat the last header of its kind.
std::vector<std::string> BodyOf(const std::vector<std::string>& pdfLines);
// Every page footer ends with "Página N de M", the pages counted from 1 to their count.
void ExpectPagesCounted(const std::vector<std::string>& pdfLines);

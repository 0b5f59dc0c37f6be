/*
 * Works out the text a grouped report should print and trims a PDF's extracted lines down to the
 * part that compares with it. ExpectedBody walks the sorted rows once, keeping a stack of open
 * group keys and the sums of each level; BodyOf removes what the pages add around the body.
 * ExpectPagesCounted checks the footers that BodyOf drops.
 */
#include "ExpectedReport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ReportFixture.h"

namespace {
const char* const kColumnHeaders = "Serviço Descrição Itens Quantidade Valor total";

struct TSums {
  int rows = 0;
  double items = 0, quantity = 0, value = 0;

  void Add(const std::vector<QVariant>& row, std::size_t first) {
    ++rows;
    items += row[first + 2].toDouble();
    quantity += row[first + 3].toDouble();
    value += row[first + 4].toDouble();
  }
  // The count's caption agrees with its number: one (singular) or many (plural).
  std::string Line(const std::string& caption, const std::string& key, const char* one,
                   const char* many) const {
    return caption + (key.empty() ? "" : " " + key) + " " + std::to_string(rows) + " " +
           (rows == 1 ? one : many) + " " + Br(items, 0) + " " + Br(quantity, 3) + " " +
           Br(value, 2);
  }
};

// Trimmed, so that keys padded with blanks compare and print like unpadded ones; a null value
// gives an empty text.
std::string Text(const QVariant& value) {
  return value.toString().trimmed().toStdString();
}
}  // namespace

std::vector<std::string> ExpectedBody(const std::vector<std::vector<QVariant>>& rows,
                                      const std::vector<TGroupLines>& groups, bool agreeing) {
  const std::size_t levels = groups.size();
  // Each group takes two columns in front: with two groups the service's code is at 4, its name at
  // 5 and the three numbers at 6 to 8.
  const std::size_t service = 2 * levels;
  std::vector<std::string> lines;
  std::vector<std::string> open;
  std::vector<TSums> sums(levels);
  TSums all;
  auto close = [&](std::size_t from) {
    // Innermost first: with two open groups and from 0, level runs 1, then 0, so footers print in
    // the reverse order of the headers.
    for (std::size_t level = open.size(); level-- > from;) {
      lines.push_back(sums[level].Line(groups[level].footer, open[level],
                                       agreeing ? "serviço" : "serviços", "serviços"));
    }
    open.resize(from);
  };
  for (const auto& row : rows) {
    // Counts the outer groups the row shares with the one before. With "1", "A" open, a row of
    // "2", "A" gives 0: the inner group closes too, though its key is unchanged.
    std::size_t same = 0;
    while (same < open.size() && open[same] == Text(row[groups[same].keyColumn])) ++same;
    close(same);
    for (std::size_t level = same; level < levels; ++level) {
      open.push_back(Text(row[groups[level].keyColumn]));
      sums[level] = TSums();
      lines.push_back(groups[level].header + " " + open.back() + " " +
                      Text(row[groups[level].nameColumn]));
    }
    // All levels are open here, so the row goes straight into each sum; nothing is carried up on
    // closing.
    for (TSums& sum : sums) sum.Add(row, service);
    all.Add(row, service);
    lines.push_back(Text(row[service]) + " " + Text(row[service + 1]) + " " +
                    Br(row[service + 2].toDouble(), 0) + " " + Br(row[service + 3].toDouble(), 3) +
                    " " + Br(row[service + 4].toDouble(), 2));
  }
  // Closes what the last row left open. Without rows nothing is open, and the grand total with "0
  // linhas" is the one line returned.
  close(0);
  lines.push_back(all.Line("Total geral", "", agreeing ? "linha" : "linhas", "linhas"));
  return lines;
}

std::vector<std::string> BodyOf(const std::vector<std::string>& pdfLines) {
  const std::string continued = " (continuação)";
  std::vector<std::string> body;
  bool started = false;
  for (const std::string& line : pdfLines) {
    if (line == kColumnHeaders) {
      started = true;
    } else if (line.rfind("Emitido em ", 0) == 0) {
      continue;
    } else if (started && line.size() > continued.size() &&
               line.compare(line.size() - continued.size(), continued.size(), continued) == 0) {
      // A group header repeated on a new page repeats the last header of its kind.
      const std::string header = line.substr(0, line.size() - continued.size());
      // From "Loja 01 Centro (continuação)" the header is "Loja 01 Centro" and the kind "Loja";
      // the search then goes backwards to the nearest such header.
      const std::string kind = header.substr(0, header.find(' '));
      const auto last = std::find_if(body.rbegin(), body.rend(), [&kind](const std::string& l) {
        return l.rfind(kind + " ", 0) == 0;
      });
      EXPECT_TRUE(last != body.rend() && *last == header) << line;
    } else if (started) {
      // The summary's chart below the grand total ("Valor total por ...") draws what the footers
      // printed; ChartTest checks it.
      if (line.rfind("Valor total por ", 0) == 0) break;
      body.push_back(line);
    }
  }
  return body;
}

void ExpectPagesCounted(const std::vector<std::string>& pdfLines) {
  std::vector<std::string> footers;
  for (const std::string& line : pdfLines) {
    if (line.rfind("Emitido em ", 0) == 0) footers.push_back(line);
  }
  ASSERT_FALSE(footers.empty());
  for (std::size_t page = 0; page < footers.size(); ++page) {
    // The total is the number of footers found, so the first of three must end in " Página 1 de
    // 3".
    const std::string ofPages =
        " Página " + std::to_string(page + 1) + " de " + std::to_string(footers.size());
    const std::string& footer = footers[page];
    EXPECT_TRUE(footer.size() > ofPages.size() &&
                footer.compare(footer.size() - ofPages.size(), ofPages.size(), ofPages) == 0)
        << footer;
  }
}

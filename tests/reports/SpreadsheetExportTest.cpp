// Spreadsheet exports read back with a reader of their own (openpyxl, Python's csv): the third
// shipped report on the tiny sample holds exactly the rows and totals of its query run by hand,
// typed; the print dialog's format choice writes what the preview's export writes; each kind of
// value keeps its type; a CSV opens in a Brazilian spreadsheet as it is; and a script's answer
// writes over the file it names.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <fstream>

#include "ProcessLocale.h"
#include "ReportFixture.h"
#include "TestDefinitions.h"
#include "qr/CsvOutput.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"
#include "qr/XlsxOutput.h"
#include "rtl/Exceptions.h"

namespace {
// The third report's query by hand, for branch 0001 over the whole period.
const char* const kThirdReport =
    "SELECT V.CDCLIENTE, CL.NMFANTCLIE, V.CDTIPOCONS, T.NMTIPOCONS, I.CDSERVFILI, S.NMSERVICO, "
    "COUNT(*), SUM(I.QTITEM), SUM(I.VRTOTITEM) FROM ITVENDA I JOIN VENDA V ON V.CDFILIAL = "
    "I.CDFILIAL AND V.CDCAIXA = I.CDCAIXA AND V.NRVENDA = I.NRVENDA JOIN SERVICO S ON S.CDFILIAL "
    "= I.CDFILIAL AND S.CDSERVFILI = I.CDSERVFILI JOIN CLIENTE CL ON CL.CDCLIENTE = V.CDCLIENTE "
    "JOIN TIPOCONS T ON T.CDTIPOCONS = V.CDTIPOCONS WHERE V.CDFILIAL = '0001' AND V.DTVENDA "
    "BETWEEN '2025-01-01' AND '2026-12-31' GROUP BY V.CDCLIENTE, CL.NMFANTCLIE, V.CDTIPOCONS, "
    "T.NMTIPOCONS, I.CDSERVFILI, S.NMSERVICO ORDER BY V.CDCLIENTE, V.CDTIPOCONS, I.CDSERVFILI";

const std::vector<std::string> kColumns = {"Serviço", "Descrição", "Itens", "Quantidade",
                                           "Valor total"};

// A cell as a spreadsheet shows it: its kind, text or number, number format and weight; an empty
// kind for an empty cell.
struct TCell {
  std::string kind;
  std::string text;
  double number = 0;
  std::string format;
  bool bold = false;
};

TCell Text(const std::string& text, bool bold) {
  return {"text", text, 0, "General", bold};
}

TCell Number(double value, int decimals, bool bold) {
  return {
      "number", {}, value, decimals == 0 ? "#,##0" : "#,##0." + std::string(decimals, '0'), bold};
}

TCell CellOf(const QJsonValue& json) {
  if (json.isNull()) return {};
  const QJsonObject cell = json.toObject();
  TCell out{cell["kind"].toString().toStdString(),
            {},
            0,
            cell["format"].toString().toStdString(),
            cell["bold"].toBool()};
  if (out.kind == "number") {
    out.number = cell["value"].toDouble();
  } else {
    out.text = cell["value"].toString().toStdString();
  }
  return out;
}

::testing::AssertionResult SameCell(const TCell& found, const TCell& expected) {
  const bool same = found.kind == expected.kind && found.format == expected.format &&
                    found.bold == expected.bold &&
                    (found.kind == "number" ? std::abs(found.number - expected.number) < 1e-6
                                            : found.text == expected.text);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "found " << found.kind << " '" << found.text << found.number << "' " << found.format
         << (found.bold ? " bold" : "") << ", expected " << expected.kind << " '" << expected.text
         << expected.number << "' " << expected.format << (expected.bold ? " bold" : "");
}

// The decimals of a number format, "#,##0" or "#,##0.00".
int DecimalsOf(const std::string& format) {
  const std::size_t point = format.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
}

std::string TextOf(const QVariant& value) {
  return value.toString().trimmed().toStdString();
}

struct TSums {
  int rows = 0;
  double items = 0, quantity = 0, value = 0;
  void Add(const std::vector<QVariant>& row) {
    ++rows;
    items += row[6].toDouble();
    quantity += row[7].toDouble();
    value += row[8].toDouble();
  }
  std::vector<TCell> Row(const std::string& caption) const {
    return {{},
            Text(caption, true),
            Number(items, 0, true),
            Number(quantity, 3, true),
            Number(value, 2, true)};
  }
};

// A count and its caption, which agrees with the number.
std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The table of the third report for its query's rows: a customer's and a consumer type's header,
// a row for each service, their totals and the report's.
std::vector<std::vector<TCell>> ExpectedTable(const std::vector<std::vector<QVariant>>& rows) {
  std::vector<std::vector<TCell>> table;
  std::string customer, type;
  TSums ofCustomer, ofType, all;
  auto closeType = [&] {
    table.push_back(
        ofType.Row("Total do tipo " + type + " " + Counted(ofType.rows, "serviço", "serviços")));
  };
  auto closeCustomer = [&] {
    table.push_back(ofCustomer.Row("Total do cliente " + customer + " " +
                                   Counted(ofCustomer.rows, "serviço", "serviços")));
  };
  for (const auto& row : rows) {
    const std::string c = TextOf(row[0]), t = TextOf(row[2]);
    if (c != customer || t != type) {
      if (!type.empty()) closeType();
      if (c != customer) {
        if (!customer.empty()) closeCustomer();
        customer = c;
        ofCustomer = TSums();
        table.push_back({Text("Cliente", true), Text(c + " " + TextOf(row[1]), true)});
      }
      type = t;
      ofType = TSums();
      table.push_back({Text("Tipo de consumidor", true), Text(t + " " + TextOf(row[3]), true)});
    }
    ofCustomer.Add(row);
    ofType.Add(row);
    all.Add(row);
    table.push_back({Text(TextOf(row[4]), false), Text(TextOf(row[5]), false),
                     Number(row[6].toDouble(), 0, false), Number(row[7].toDouble(), 3, false),
                     Number(row[8].toDouble(), 2, false)});
  }
  closeType();
  closeCustomer();
  table.push_back(all.Row("Total geral " + Counted(all.rows, "linha", "linhas")));
  return table;
}

// A number as a Brazilian spreadsheet reads it from text: a comma before the decimals, no dots.
std::string Plain(double value, int decimals) {
  QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
  brazil.setNumberOptions(QLocale::OmitGroupSeparator);
  return brazil.toString(value, 'f', decimals).toStdString();
}

std::vector<std::vector<std::string>> CsvRows(const QJsonObject& csv) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : csv["rows"].toArray()) {
    std::vector<std::string> fields;
    for (const auto& field : row.toArray()) fields.push_back(field.toString().toStdString());
    rows.push_back(fields);
  }
  return rows;
}

class SpreadsheetExport : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
  }
  // The third report exported through a scripted answer, as "preview xlsx" or "print csv".
  void Export(const std::string& answer, const std::string& file) {
    ASSERT_TRUE(Play("select cbbReportNames 2\nanswer " + answer + " \"" + file + "\"\nclick " +
                     (answer.rfind("print", 0) == 0 ? "sbtPrint" : "sbtPreview") + "\n"));
  }
};

TEST_F(SpreadsheetExport, TheThirdReportsSpreadsheetHoldsTheRowsAndTotalsOfItsQueryTyped) {
  ASSERT_NO_FATAL_FAILURE(Export("preview xlsx", Temp("third.xlsx")));
  const QJsonObject book = ReadExport("xlsx", Temp("third.xlsx"));
  const QJsonArray rows = book["rows"].toArray();
  EXPECT_EQ(book["sheet"].toString().toStdString(), "Relatório");
  const std::string title = "Consumo por Serviço por Cliente e Tipo de Consumidor";
  EXPECT_EQ(book["title"].toString().toStdString(), title);

  // The title band's lines, a blank row, the column headers, then the table.
  ASSERT_GT(rows.size(), 3);
  EXPECT_TRUE(SameCell(CellOf(rows[0].toArray()[0]), Text(title, true)));
  std::vector<std::string> lines;
  qsizetype blank = 1;
  for (; blank < rows.size() && !rows[blank].toArray()[0].isNull(); ++blank) {
    lines.push_back(CellOf(rows[blank].toArray()[0]).text);
  }
  ASSERT_LT(blank + 1, rows.size());
  EXPECT_EQ(lines.front().rfind("Filial: 0001", 0), 0u) << lines.front();
  for (const char* filter : {"Lojas: Todas", "Caixas: Todos", "Clientes: Todos", "Serviços: Todos",
                             "Tipos de consumidor: Todos"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), filter), lines.end()) << filter;
  }
  const QJsonArray captions = rows[blank + 1].toArray();
  ASSERT_EQ(captions.size(), 5);
  for (qsizetype c = 0; c < captions.size(); ++c) {
    const TCell caption = CellOf(captions[c]);
    EXPECT_EQ(caption.text, kColumns[static_cast<std::size_t>(c)]);
    EXPECT_TRUE(caption.bold);
  }

  const std::vector<std::vector<TCell>> expected = ExpectedTable(Hand(kThirdReport));
  ASSERT_EQ(static_cast<std::size_t>(rows.size() - blank - 2), expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    SCOPED_TRACE("table row " + std::to_string(r + 1));
    const QJsonArray found = rows[static_cast<qsizetype>(r) + blank + 2].toArray();
    ASSERT_EQ(found.size(), 5);
    for (std::size_t c = 0; c < 5; ++c) {
      const TCell want = c < expected[r].size() ? expected[r][c] : TCell();
      EXPECT_TRUE(SameCell(CellOf(found[static_cast<qsizetype>(c)]), want)) << "column " << c;
    }
  }

  // The column headers stay at the top and filter the table; each column is as wide as the
  // report's (50, 220, 60, 85 and 104 points, in characters of 7 pixels) and as its caption and
  // its widest value, so that none is cut.
  const int header = static_cast<int>(blank) + 2;  // counted from 1
  EXPECT_EQ(book["frozen"].toString().toStdString(), "A" + std::to_string(header + 1));
  EXPECT_EQ(book["filter"].toString().toStdString(),
            "A" + std::to_string(header) + ":E" + std::to_string(rows.size()));
  const QJsonArray widths = book["widths"].toArray();
  ASSERT_EQ(widths.size(), 5);
  const double report[] = {50, 220, 60, 85, 104};
  for (qsizetype c = 0; c < 5; ++c) {
    SCOPED_TRACE("column " + std::to_string(c));
    std::size_t widest = kColumns[static_cast<std::size_t>(c)].size();
    for (qsizetype r = header; r < rows.size(); ++r) {
      const TCell cell = CellOf(rows[r].toArray()[c]);
      const std::string shown =
          cell.kind == "number" ? Br(cell.number, DecimalsOf(cell.format)) : cell.text;
      widest = std::max(widest, static_cast<std::size_t>(QString::fromStdString(shown).size()));
    }
    EXPECT_GE(widths[c].toDouble(), report[c] * 96 / 72 / 7 - 0.5);
    EXPECT_GE(widths[c].toDouble(), static_cast<double>(widest));
  }

  // Printed from the spreadsheet, the sheet is as wide as one page of A4, turned as the report,
  // with the column headers on each page and the report's title above.
  EXPECT_EQ(book["paper"].toInt(), 9);
  EXPECT_EQ(book["orientation"].toString().toStdString(), "portrait");
  EXPECT_TRUE(book["fit"].toBool());
  EXPECT_EQ(book["fitWide"].toInt(), 1);
  EXPECT_EQ(book["fitTall"].toInt(), 0);
  EXPECT_EQ(book["titleRows"].toString().toStdString(),
            "$" + std::to_string(header) + ":$" + std::to_string(header));
  EXPECT_EQ(book["header"].toString().toStdString(),
            "Consumo por Serviço por Cliente e Tipo de Consumidor");

  // Each number holds the value it prints, so that the sheet's sums are the printed totals.
  for (qsizetype r = header; r < rows.size(); ++r) {
    for (const auto& json : rows[r].toArray()) {
      const TCell cell = CellOf(json);
      if (cell.kind != "number") continue;
      EXPECT_EQ(cell.number, QString::number(cell.number, 'f', DecimalsOf(cell.format)).toDouble())
          << "row " << r;
    }
  }
}

TEST_F(SpreadsheetExport, TheThirdReportsCsvHoldsARowForEachRowOfItsQuery) {
  ASSERT_NO_FATAL_FAILURE(Export("preview csv", Temp("third.csv")));
  const std::string bytes = FileText(Temp("third.csv"));
  EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with a byte-order mark";
  std::size_t lines = 0;
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
    EXPECT_EQ(bytes[at - 1], '\r');
    ++lines;
  }
  const auto rows = Hand(kThirdReport);
  std::vector<std::vector<std::string>> expected = {{"Cliente", "Tipo de consumidor", "Serviço",
                                                     "Descrição", "Itens", "Quantidade",
                                                     "Valor total"}};
  for (const auto& row : rows) {
    expected.push_back({TextOf(row[0]) + " " + TextOf(row[1]),
                        TextOf(row[2]) + " " + TextOf(row[3]), TextOf(row[4]), TextOf(row[5]),
                        Plain(row[6].toDouble(), 0), Plain(row[7].toDouble(), 3),
                        Plain(row[8].toDouble(), 2)});
  }
  EXPECT_EQ(CsvRows(ReadExport("csv", Temp("third.csv"))), expected);
  EXPECT_EQ(lines, expected.size());
}

TEST_F(SpreadsheetExport, ThePrintDialogsFormatChoiceWritesWhatThePreviewExports) {
  ASSERT_NO_FATAL_FAILURE(Export("preview xlsx", Temp("previewed.xlsx")));
  ASSERT_NO_FATAL_FAILURE(Export("print xlsx", Temp("printed.xlsx")));
  ASSERT_NO_FATAL_FAILURE(Export("preview csv", Temp("previewed.csv")));
  ASSERT_NO_FATAL_FAILURE(Export("print csv", Temp("printed.csv")));
  const QJsonObject printed = ReadExport("xlsx", Temp("printed.xlsx"));
  EXPECT_GT(printed["rows"].toArray().size(), 10);
  EXPECT_EQ(printed, ReadExport("xlsx", Temp("previewed.xlsx")));
  EXPECT_FALSE(FileText(Temp("printed.csv")).empty());
  EXPECT_EQ(FileText(Temp("printed.csv")), FileText(Temp("previewed.csv")));
}

// A nightly script names the same files every night: each answer writes over what the night
// before left, and leaves no other file behind.
TEST_F(SpreadsheetExport, AScriptedAnswerReplacesTheFileItNames) {
  struct Case {
    const char* answer;
    const char* file;
    std::string beginning;
  };
  const Case cases[] = {
      {"print pdf", "night.pdf", "%PDF-"},        {"preview pdf", "preview.pdf", "%PDF-"},
      {"print xlsx", "night.xlsx", "PK\x03\x04"}, {"preview xlsx", "preview.xlsx", "PK\x03\x04"},
      {"print csv", "night.csv", "\xEF\xBB\xBF"}, {"preview csv", "preview.csv", "\xEF\xBB\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string file = Temp(c.file);
    std::ofstream(file, std::ios::binary) << "the night before";
    const std::set<std::string> before = FileNames(dir_.path().toStdString());
    ASSERT_NO_FATAL_FAILURE(Export(c.answer, file));
    EXPECT_EQ(FileText(file).substr(0, c.beginning.size()), c.beginning);
    EXPECT_EQ(FileNames(dir_.path().toStdString()), before);
  }
  EXPECT_NE(FileText(Temp("night.csv")).find("Valor total"), std::string::npos);

  // A folder is no file to replace: the print dialog's two-line refusal is a message to expect.
  const std::string folder = Temp("folder");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  EXPECT_TRUE(Play("answer print pdf \"" + folder + "\"\nclick sbtPrint\nexpect message \"" +
                   folder + " é uma pasta.\\nEscolha um nome de arquivo diferente.\"\n"));
}

// Exported under each locale, the spreadsheet reads back as under C.UTF-8 (the numbers of its XML
// with a point, not the locale's comma) and the CSV is the same byte for byte.
TEST_F(SpreadsheetExport, EveryLocaleExportsTheSame) {
  QJsonObject reference;
  std::string referenceCsv;
  for (const std::string& name : TestLocales()) {
    SCOPED_TRACE(name);
    const TProcessLocale locale(name);
    ASSERT_NO_FATAL_FAILURE(Export("preview xlsx", Temp(name + ".xlsx")));
    ASSERT_NO_FATAL_FAILURE(Export("preview csv", Temp(name + ".csv")));
    const QJsonObject book = ReadExport("xlsx", Temp(name + ".xlsx"));
    const std::string csv = FileText(Temp(name + ".csv"));
    if (reference.isEmpty()) {
      reference = book;
      referenceCsv = csv;
      ASSERT_GT(reference["rows"].toArray().size(), 10);
      continue;
    }
    EXPECT_EQ(QJsonDocument(book).toJson().toStdString(),
              QJsonDocument(reference).toJson().toStdString());
    EXPECT_EQ(csv, referenceCsv);
  }
}

class ExportedValues : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartHost());
  }
};

TEST_F(ExportedValues, NumbersDatesAndTextsKeepTheirKind) {
  // SQLite keeps dates as text; a text that holds a number is one when decimals are given.
  const char* const sql =
      "SELECT '00012' AS CODIGO, '2025-01-31' AS DIA, '2025-03-04 10:30:05' AS HORA, "
      "'1234.5' AS NUMTXT, 1234567.891 AS VALOR, 0.125 AS PROPRIO, "
      "'Caixa; \"Central\"' AS TEXTO, NULL AS NADA";
  struct Column {
    const char* field;
    const char* decimals;
    TCell cell;
    std::string csv;
  };
  const Column columns[] = {
      {"CODIGO", "", Text("00012", false), "00012"},
      {"DIA", "", {"date", "2025-01-31T00:00:00", 0, "dd/mm/yyyy", false}, "31/01/2025"},
      {"HORA",
       "",
       {"date", "2025-03-04T10:30:05", 0, "dd/mm/yyyy hh:mm:ss", false},
       "04/03/2025 10:30:05"},
      {"NUMTXT", "1", Number(1234.5, 1, false), "1234,5"},
      // A number holds what it prints, so that the sheet's sums are the printed ones.
      {"VALOR", "2", Number(1234567.89, 2, false), "1234567,89"},
      {"PROPRIO", "", {"number", {}, 0.125, "General", false}, "0,125"},
      {"TEXTO", "", Text("Caixa; \"Central\"", false), "Caixa; \"Central\""},
      {"NADA", "", {}, ""},
  };
  std::string headers, details;
  int left = 0;
  for (const Column& c : columns) {
    const std::string name = std::string("E") + c.field;
    const std::string width = "      Width = 65\n";
    headers +=
        Element("lbl" + name, "TReportLabel", left, width + "      Caption = '" + c.field + "'\n");
    details += Element(
        "fld" + name, "TReportField", left,
        width + "      FieldName = '" + c.field + "'\n" +
            (*c.decimals ? std::string("      Decimals = ") + c.decimals + "\n" : std::string()));
    left += 70;
  }
  auto definition =
      TReportDefinition::Read(Definition(sql, Band("bndColunas", "rbColumnHeader", 14, headers) +
                                                  Band("bndDetalhe", "rbDetail", 14, details)),
                              "values");
  std::vector<TTakenParam> taken;
  const TReportPages pages = RunReport(*definition, {}, taken);
  WriteXlsx(pages, Temp("values.xlsx"));
  WriteCsv(pages, Temp("values.csv"));

  const QJsonArray rows = ReadExport("xlsx", Temp("values.xlsx"))["rows"].toArray();
  ASSERT_FALSE(rows.isEmpty());
  const QJsonArray detail = rows.last().toArray();
  ASSERT_EQ(static_cast<std::size_t>(detail.size()), std::size(columns));
  std::vector<std::string> csvHeader, csvDetail;
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    SCOPED_TRACE(columns[i].field);
    EXPECT_TRUE(SameCell(CellOf(detail[static_cast<qsizetype>(i)]), columns[i].cell));
    csvHeader.push_back(columns[i].field);
    csvDetail.push_back(columns[i].csv);
  }
  EXPECT_EQ(CsvRows(ReadExport("csv", Temp("values.csv"))),
            (std::vector<std::vector<std::string>>{csvHeader, csvDetail}));
  // A code is quoted, so that a spreadsheet that takes quoted fields as texts keeps its zeros.
  EXPECT_NE(FileText(Temp("values.csv")).find("\r\n\"00012\";"), std::string::npos);
  // Quoted as RFC 4180 quotes: the field in quotes, its quotes doubled.
  EXPECT_NE(FileText(Temp("values.csv")).find(";\"Caixa; \"\"Central\"\"\";"), std::string::npos);
}

TEST_F(ExportedValues, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  TReportPages pages;
  pages.width = 595;
  pages.height = 842;
  pages.StartPage();
  const std::string folder = Temp("missing");
  using TWriter = void (*)(const TReportPages&, const std::string&);
  for (TWriter write : {static_cast<TWriter>(&WriteXlsx), static_cast<TWriter>(&WriteCsv)}) {
    const std::string file = folder + "/report.out";
    try {
      write(pages, file);
      ADD_FAILURE() << "the export wrote into a missing folder";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().ToUtf8().find(file), std::string::npos) << e.Message().ToUtf8();
    }
  }
  EXPECT_EQ(FileNames(dir_.path().toStdString()).count("missing"), 0u);
}
}  // namespace

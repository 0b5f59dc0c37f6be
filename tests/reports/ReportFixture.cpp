/*
 * Drives the host's report screen for tests and reads back what comes out of it. OpenScreen starts
 * the host and shows the screen, and ShowScreen puts a recording handler in place of the screen's
 * own. From then on a raised event is noted, passed to the screen's handler and then overwritten
 * with the values last handed to Give. PrintToPdf and ClickControl act on the open screen, while
 * Hand fetches rows for comparison from the same database. The free functions turn files into
 * text, lines or JSON that a test can compare.
 */
#include "ReportFixture.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/Params.h"
#include "lib/DataModule.h"
#include "qsl/DateEditPlus.h"

TDateTime Day(int year, int month, int day) {
  return TDateTime::EncodeDate(year, month, day);
}

// Each column yields two entries: CDLOJA gives P_CDLOJA with an empty text and P_TCDLOJA with "T".
// The dates match the period ShowScreen enters, so change both together.
TParamValues AllFilters() {
  TParamValues values = {{"P_CDFILIAL", Variant("0001")}};
  for (const char* column : {"CDLOJA", "CDCAIXA", "CDCLIENTE", "CDSERVFILI", "CDTIPOCONS"}) {
    values.push_back({std::string("P_") + column, Variant("")});
    values.push_back({std::string("P_T") + column, Variant("T")});
  }
  values.push_back({"P_DTVENDAINI", Variant(Day(2025, 1, 1))});
  values.push_back({"P_DTVENDAFIN", Variant(Day(2026, 12, 31))});
  return values;
}

// Works on its own copy, so the caller's list stays as it was. A name not yet in the list is
// appended, and if a name comes twice in the changes the later value wins.
TParamValues With(TParamValues values, const TParamValues& changes) {
  for (const auto& [name, value] : changes) {
    bool replaced = false;
    for (auto& entry : values) {
      if (entry.first == name) {
        entry.second = value;
        replaced = true;
      }
    }
    if (!replaced) values.push_back({name, value});
  }
  return values;
}

void ReportFixture::OpenScreen() {
  ASSERT_NO_FATAL_FAILURE(StartHost());
  ASSERT_NO_FATAL_FAILURE(ShowScreen());
}

// Values from an earlier Give are gone afterwards, because ShowScreen ends with an empty one;
// seenParams and seenFlags keep what they recorded.
void ReportFixture::ReopenScreen() {
  Loader().Unload(kPackage);
  Settle();
  ASSERT_NO_FATAL_FAILURE(ShowScreen());
}

void ReportFixture::ShowScreen() {
  Window().OpenPackage(kPackage);
  Settle();
  ASSERT_NE(ScreenForm(), nullptr) << "the screen did not open";
  dynamic_cast<TDateEditPlus*>(ScreenComponent("depDataIni"))->SetDate(Day(2025, 1, 1));
  dynamic_cast<TDateEditPlus*>(ScreenComponent("depDataFim"))->SetDate(Day(2026, 12, 31));
  // Must be read before Give installs its wrapper: taken afterwards, it would be the wrapper
  // itself, which would then call itself without end.
  screenHandler_ = Dialog().BeforeGetQueryParams;
  Give({});
}

void ReportFixture::TearDown() {
  screenHandler_ = nullptr;
  HostFixture::TearDown();
}

TReportDesignerDialog& ReportFixture::Dialog() {
  return *dynamic_cast<TReportDesignerDialog*>(ScreenComponent("rpddPadrao"));
}

void ReportFixture::Give(const TParamValues& values) {
  // Holds its own copy of the values, and each Give replaces the whole handler, so values of
  // successive calls do not add up.
  Dialog().BeforeGetQueryParams = [this, values](TParams* params, bool& flag) {
    std::vector<TSeenParam> seen;
    for (int i = 0; i < params->Count(); ++i) {
      const TParam* p = params->Items(i);
      seen.push_back({p->Name().ToUtf8(), p->DataType(), p->IsNull()});
    }
    seenParams.push_back(seen);
    seenFlags.push_back(flag);
    if (screenHandler_) screenHandler_(params, flag);
    for (const auto& [name, value] : values) {
      TParam* param = params->FindParam(AnsiString::FromUtf8(name));
      // A name the query does not use is skipped, so the full set of filters can be given to any
      // report.
      if (!param) continue;
      if (value.IsDateTime()) {
        param->SetAsDateTime(value.AsDateTime());
      } else {
        param->SetAsString(value.AsText());
      }
    }
  };
}

::testing::AssertionResult ReportFixture::PrintToPdf(int report, const std::string& pdf) {
  // Report 1 and /tmp/a.pdf become three script lines: select cbbReportNames 1, answer print pdf
  // "/tmp/a.pdf", click sbtPrint.
  return Play("select cbbReportNames " + std::to_string(report) + "\nanswer print pdf \"" + pdf +
              "\"\nclick sbtPrint\n");
}

void ReportFixture::ClickControl(const char* name) {
  auto* control = dynamic_cast<TControl*>(ScreenComponent(name));
  ASSERT_NE(control, nullptr) << name << " is no control";
  QTest::mouseClick(control->Widget(), Qt::LeftButton);
  Settle();
}

std::vector<std::string> ReportFixture::ListedTitles() {
  auto* list = dynamic_cast<TControl*>(ScreenComponent("cbbReportNames"));
  auto* combo = static_cast<QComboBox*>(list->Widget());
  std::vector<std::string> titles;
  titles.reserve(static_cast<std::size_t>(combo->count()));
  for (int i = 0; i < combo->count(); ++i) titles.push_back(combo->itemText(i).toStdString());
  return titles;
}

std::string ReportFixture::Shipped(int index) const {
  static const char* const kFiles[] = {"Svc471_01_loja.rep", "Svc471_02_caixa.rep",
                                       "Svc471_03_cliente.rep"};
  return options_.reports + "/" + kFiles[index];
}

std::string ReportFixture::Temp(const std::string& name) const {
  return dir_.path().toStdString() + "/" + name;
}

std::vector<std::vector<QVariant>> ReportFixture::Hand(const std::string& sql) {
  std::vector<std::vector<QVariant>> rows;
  // The callback only stores the message; the failure is recorded after Run returns, and the
  // caller then gets the rows read so far, none if the query did not start.
  std::string error;
  // The host's connection answers on its own thread.
  dtmDBGeral->ActiveConnection()->Run({}, [&](const std::string& name) {
    QSqlQuery query(QSqlDatabase::database(QString::fromStdString(name)));
    if (!query.exec(QString::fromStdString(sql))) {
      error = query.lastError().text().toStdString();
      return;
    }
    while (query.next()) {
      std::vector<QVariant> row;
      for (int i = 0; i < query.record().count(); ++i) row.push_back(query.value(i));
      rows.push_back(row);
    }
  });
  if (!error.empty()) ADD_FAILURE() << sql << ": " << error;
  return rows;
}

std::size_t ReportFixture::StoreServiceRows() {
  // Grouping first makes several sales of one service in one store count once. COUNT over the
  // result yields a single row even when nothing was sold.
  return Hand(
             "SELECT COUNT(*) FROM (SELECT V.CDLOJA, I.CDSERVFILI FROM VENDA V, ITVENDA I "
             "WHERE V.CDFILIAL = '0001' AND I.CDFILIAL = V.CDFILIAL AND I.CDCAIXA = V.CDCAIXA AND "
             "I.NRVENDA = V.NRVENDA GROUP BY V.CDLOJA, I.CDSERVFILI)")[0][0]
      .toULongLong();
}

std::string FileText(const std::string& file) {
  // A file that cannot be opened gives an empty text, not an error.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> FileNames(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::vector<std::string> PdfLines(const std::string& file) {
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-layout", QString::fromStdString(file), "-"});
  if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext could not read " << file << ": "
                  << pdftotext.readAllStandardError().toStdString();
    return {};
  }
  std::vector<std::string> lines;
  for (const QString& line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n')) {
    // Also strips the form feed that pdftotext puts between pages, which would otherwise stick to
    // the first line of the next page.
    const QString squeezed = line.simplified();
    if (!squeezed.isEmpty()) lines.push_back(squeezed.toStdString());
  }
  return lines;
}

QJsonObject ReadExport(const std::string& kind, const std::string& file) {
  QProcess reader;
  reader.start(PYTHON3,
               {EXPORT_READER, QString::fromStdString(kind), QString::fromStdString(file)});
  // A reader that fails to start, takes over a minute or exits with an error is a non-fatal
  // failure, so the test goes on with an empty object.
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
    ADD_FAILURE() << "the " << kind << " reader could not read " << file << ": "
                  << reader.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// Groups thousands with points and sets a decimal comma: Br(1234.5, 2) is "1.234,50".
std::string Br(double value, int decimals) {
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', decimals).toStdString();
}

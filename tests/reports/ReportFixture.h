#pragma once
// The real screen over the tiny sample with the shipped reports, and what report tests need
// around it: the values that every run receives, what the event saw, queries run by hand on the
// host's database and the text of a PDF file.
#include <QJsonObject>
#include <QVariant>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HostFixture.h"
#include "db/FieldTypes.h"
#include "qr/ReportDesignerDialog.h"

// Parameter values by name: texts go through the string setter, dates through the date-time one.
using TParamValues = std::vector<std::pair<std::string, Variant>>;

// Branch 0001, every list filter at all, the whole period of the sample.
TParamValues AllFilters();
// The values with some of them replaced.
TParamValues With(TParamValues values, const TParamValues& changes);
TDateTime Day(int year, int month, int day);

// A parameter as the event received it.
struct TSeenParam {
  std::string name;
  TFieldType dataType;
  bool null;
  friend bool operator==(const TSeenParam& a, const TSeenParam& b) {
    return a.name == b.name && a.dataType == b.dataType && a.null == b.null;
  }
};

class ReportFixture : public HostFixture {
 protected:
  // Starts the host and opens the screen with its period filled in.
  void OpenScreen();
  // Closes the screen and opens it again in the same way, so that it lists the reports afresh.
  void ReopenScreen();
  void TearDown() override;
  TReportDesignerDialog& Dialog();
  // Every run from now on receives these values, written after the screen's own handler ran.
  void Give(const TParamValues& values);

  // Chooses the report at that place of the list and prints it to the PDF file through the print
  // dialog, as a scripted session does.
  ::testing::AssertionResult PrintToPdf(int report, const std::string& pdf);

  // Clicks a control of the screen as a person does, outside any scripted session, so a
  // DialogHook answers the dialogs it opens.
  void ClickControl(const char* name);

  // The titles that the screen's report list shows, in its order.
  std::vector<std::string> ListedTitles();

  // A shipped definition in the report directory, 0 to 2.
  std::string Shipped(int index) const;
  // A path in the test's own folder.
  std::string Temp(const std::string& name) const;
  // The rows of a query run by hand over the host's own connection.
  std::vector<std::vector<QVariant>> Hand(const std::string& sql);
  // The rows of the first report over every sale of branch 0001, counted by hand: one for each
  // store and service sold there.
  std::size_t StoreServiceRows();

  // What each raise of the event received, before any handler wrote: the parameters and the flag.
  std::vector<std::vector<TSeenParam>> seenParams;
  std::vector<bool> seenFlags;

 private:
  // The screen's handler lives in the package, which goes before the test does.
  TBeforeGetQueryParamsEvent screenHandler_;
  void ShowScreen();
};

// A file's bytes; the names of the files in a folder.
std::string FileText(const std::string& file);
std::set<std::string> FileNames(const std::string& folder);

// The lines of a PDF file's text as pdftotext lays them out, blanks squeezed, empty lines dropped.
std::vector<std::string> PdfLines(const std::string& file);
// A spreadsheet export read back ("xlsx" or "csv"), as tests/reports/read_export.py gives it.
QJsonObject ReadExport(const std::string& kind, const std::string& file);
// A number as Brazilian reports print it, formatted by the toolkit's Brazilian locale.
std::string Br(double value, int decimals);

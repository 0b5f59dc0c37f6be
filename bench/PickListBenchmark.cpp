// The customer pick list on the large sample, as the screen opens it: the branch's customers
// (qryCliente as the screen's definition declares it) and all 200,000, the document number shown
// through its mask. Each side runs in turn (A B A B) and prints its median with its spread:
// - opened: the query reads the rows and the pick list shows them (the real dialog, closed as
//   soon as it has shown), against SQLite's own C interface reading every value of the same rows;
// - a filter step as a person types, over all the customers, against Qt's own filter model
//   (QSortFilterProxyModel over a QStandardItemModel holding the same texts, case-insensitive);
// - a sort by a header, by name and by the masked document number.
#include <QApplication>
#include <QDialog>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "LargeSample.h"
#include "RawSqlite.h"
#include "ScreenQueries.h"
#include "db/DataSource.h"
#include "db/Fields.h"
#include "db/SqlDataSet.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "qsl/PesquisaLista.h"
#include "qsl/Routines.h"
#include "qsl/RowsModel.h"
#include "rtl/QtText.h"
#include "vcl/Mask.h"

namespace {
constexpr int kOpenRounds = 9;
constexpr int kStepRounds = 15;
constexpr const char* kBranch = "0001";
// qryCliente's text with its parameter in SQLite's form, and the same columns for every customer.
constexpr const char* kBranchCustomers =
    "SELECT CF.CDFILIAL, CL.CDCLIENTE, CL.NRINSJURCLIE, CL.NMFANTCLIE, CL.IDTPIJURCLIE "
    "FROM CLIENTE CL, CLIENFILIAL CF, FILIAL F WHERE (CF.CDFILIAL = ?) AND "
    "(CF.CDFILIAL = F.CDFILIAL) AND (CL.CDCLIENTE = CF.CDCLIENTE) ORDER BY CL.CDCLIENTE";
constexpr const char* kAllCustomers =
    "SELECT '' AS CDFILIAL, CL.CDCLIENTE, CL.NRINSJURCLIE, CL.NMFANTCLIE, CL.IDTPIJURCLIE "
    "FROM CLIENTE CL ORDER BY CL.CDCLIENTE";

void Print(const char* what, const std::vector<double>& times) {
  std::printf("  %-52s %s\n", what, Shown(SpreadOf(times), "ms").c_str());
}

// The ratio of the medians, and the pairs' own ratios with their spread.
void PrintRatio(const char* what, const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> paired;
  for (std::size_t i = 0; i < a.size(); ++i) paired.push_back(a[i] / b[i]);
  const TSpread s = SpreadOf(paired);
  std::printf("  %-52s %.2f (pairs: median %.2f, q1 %.2f, q3 %.2f; min %.2f, max %.2f)\n", what,
              SpreadOf(a).median / SpreadOf(b).median, s.median, s.q1, s.q3, s.min, s.max);
}

// Closes the next pick list once it has shown and drawn its first rows.
class TCloseOnShow : public QObject {
 public:
  TCloseOnShow() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && dialog && dialog->objectName() == "vclPickList")
      QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    return false;
  }
};

TADOIBQuery& Query(TComponent& screen, const char* name) {
  auto* query = dynamic_cast<TADOIBQuery*>(screen.FindComponent(name));
  if (!query) throw std::runtime_error(std::string("the definition has no ") + name);
  return *query;
}

TField& Field(TComponent& screen, const char* name) {
  auto* field = dynamic_cast<TField*>(screen.FindComponent(name));
  if (!field) throw std::runtime_error(std::string("the definition has no ") + name);
  return *field;
}

void BenchOpen(const char* what, TADOIBQuery& query, TDataSource& source, const TRawSqlite& raw,
               const char* sql, const std::vector<std::string>& texts) {
  std::vector<double> opened, read, shown, engine;
  std::size_t rawRows = 0;
  int listed = 0;
  TCloseOnShow closer;
  for (int round = 0; round < kOpenRounds; ++round) {
    opened.push_back(MillisOf([&] {
      query.Close();
      query.Open();
      AnsiString selection;
      PesquisaLista(&source, "CDCLIENTE", "Cliente", false, selection);
    }));
    listed = query.Query()->RecordCount();
    engine.push_back(MillisOf([&] { rawRows = raw.Step(sql, texts); }));
    read.push_back(MillisOf([&] {
      query.Close();
      query.Open();
    }));
    shown.push_back(MillisOf([&] {
      AnsiString selection;
      PesquisaLista(&source, "CDCLIENTE", "Cliente", false, selection);
    }));
  }
  std::printf("%s: %zu rows (listed %d), %d rounds\n", what, rawRows, listed, kOpenRounds);
  Print("pick list opened (rows read, list shown)", opened);
  Print("of which the rows read by the query", read);
  Print("of which the list shown over rows read", shown);
  Print("sqlite3 stepping through every value", engine);
  PrintRatio("ratio opened / sqlite3", opened, engine);
  PrintRatio("ratio rows read / sqlite3", read, engine);
  if (listed != static_cast<int>(rawRows)) throw std::runtime_error("the list lost rows");
}

// Qt's own filter over the same texts as the list shows, for comparison.
struct TToolkitFilter {
  QStandardItemModel rows;
  QSortFilterProxyModel filter;
  explicit TToolkitFilter(TRowsModel& model) : rows(model.TotalRows(), model.columnCount()) {
    for (int row = 0; row < model.TotalRows(); ++row) {
      for (int column = 0; column < model.columnCount(); ++column)
        rows.setItem(row, column, new QStandardItem(ToQString(model.Text(row, column))));
    }
    filter.setSourceModel(&rows);
    filter.setFilterKeyColumn(-1);
    filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
  }
};

void BenchFilter(TSqlDataSet& dataset) {
  // The texts are folded while the list waits for the first letter; typed before that, the
  // first step folds them itself.
  std::vector<double> folding, first;
  for (int round = 0; round < 3; ++round) {
    TRowsModel idle(dataset, "CDCLIENTE");
    folding.push_back(MillisOf([&] {
      while (!idle.PrepareFilter(8000)) {
      }
    }));
    TRowsModel eager(dataset, "CDCLIENTE");
    first.push_back(MillisOf([&] { eager.Filter("p"); }));
  }
  TRowsModel model(dataset, "CDCLIENTE");
  model.Filter("p");
  TToolkitFilter toolkit(model);
  // What a person types, letter by letter, then a second word, then clears the box.
  const std::vector<const char*> steps = {"pa",        "pad",         "pada",          "padaria",
                                          "padaria s", "padaria sol", "ara\xC3\xBAjo", ""};
  std::vector<double> ours, qt;
  int shown = 0;
  for (int round = 0; round < kStepRounds; ++round) {
    for (const char* step : steps) {
      const QString text = QString::fromUtf8(step);
      ours.push_back(MillisOf([&] { model.Filter(text); }));
      qt.push_back(MillisOf([&] { toolkit.filter.setFilterFixedString(text); }));
      if (text == "padaria sol") shown = model.rowCount();
    }
  }
  std::printf("filter over %d rows (\"padaria sol\" shows %d), %d rounds of %zu steps\n",
              model.TotalRows(), shown, kStepRounds, steps.size());
  Print("folding every row's texts, in idle steps", folding);
  Print("first filter step typed before the folding ended", first);
  Print("one filter step, every word, case and accents aside", ours);
  Print("QSortFilterProxyModel step, case aside", qt);
  PrintRatio("ratio list / Qt", ours, qt);

  std::vector<double> byName, byNumber;
  for (int round = 0; round < 3; ++round) {
    byName.push_back(MillisOf([&] { model.sort(1, Qt::AscendingOrder); }));
    byNumber.push_back(MillisOf([&] { model.sort(0, Qt::DescendingOrder); }));
  }
  Print("sort by the trade name", byName);
  Print("sort by the masked document number's digits", byNumber);
}
}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const std::string file = LargeSample();
  const TRawSqlite raw(file);
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse("sqlite:" + file), "");
  const std::unique_ptr<TComponent> screen = ReadScreenQueries(SCREEN_DEFINITION_FILE);
  TADOIBQuery& query = Query(*screen, "qryCliente");
  auto* source = dynamic_cast<TDataSource*>(screen->FindComponent("dtsCliente"));
  if (!source) throw std::runtime_error("the definition has no dtsCliente");
  // The screen's handler of the document number's text.
  TField& number = Field(*screen, "qryClienteNRINSJURCLIE");
  TField& kind = Field(*screen, "qryClienteIDTPIJURCLIE");
  number.OnGetText = [&number, &kind](TField*, AnsiString& text, bool) {
    text = FormatMaskText(PictPess(kind.AsString()), number.AsString());
  };

  query.ParamByName("P_CDFILIAL")->SetAsString(kBranch);
  BenchOpen("The branch's customers, as the screen lists them", query, *source, raw,
            kBranchCustomers, {kBranch});
  query.Close();
  query.SetSQL({kAllCustomers});
  BenchOpen("Every customer", query, *source, raw, kAllCustomers, {});
  query.Open();
  BenchFilter(*query.Query());
  return 0;
}

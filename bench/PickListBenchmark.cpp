// The pick list over every customer of the large sample (200,000 rows): what it takes to open it
// (the rows read, then listed with their masked document numbers) and to filter it as a person
// types, against SQLite's own C interface reading the same rows, in the same run.
#include <QCoreApplication>
#include <chrono>
#include <iostream>

#include "LargeSample.h"
#include "RawSqlite.h"
#include "db/Connection.h"
#include "db/Fields.h"
#include "db/SqlDataSet.h"
#include "qsl/Routines.h"
#include "qsl/RowsModel.h"
#include "vcl/Mask.h"

namespace {
constexpr const char* kCustomers =
    "SELECT CDCLIENTE, NRINSJURCLIE, NMFANTCLIE, IDTPIJURCLIE FROM CLIENTE ORDER BY CDCLIENTE";
constexpr int kRepetitions = 5;

double Millis(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Best(const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < kRepetitions; ++i) best = std::min(best, Millis(work));
  return best;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string file = LargeSample();
  TRawSqlite raw(file);
  TADOConnection connection(nullptr);
  connection.Open(TDbLocation::Parse("sqlite:" + file), "");
  TSqlDataSet dataset(nullptr);
  dataset.SetConnection(&connection);
  dataset.SetStatement(kCustomers, {});
  // The customer list shows the document number through its mask, as the screen does.
  auto* number = new TStringField(&dataset);
  number->SetFieldName("NRINSJURCLIE");
  number->SetParentComponent(&dataset);
  auto* kind = new TStringField(&dataset);
  kind->SetFieldName("IDTPIJURCLIE");
  kind->SetVisible(false);
  kind->SetParentComponent(&dataset);
  auto* code = new TStringField(&dataset);
  code->SetFieldName("CDCLIENTE");
  code->SetVisible(false);
  code->SetParentComponent(&dataset);
  auto* name = new TStringField(&dataset);
  name->SetFieldName("NMFANTCLIE");
  name->SetParentComponent(&dataset);
  number->OnGetText = [number, kind](TField*, AnsiString& text, bool) {
    text = FormatMaskText(PictPess(kind->AsString()), number->AsString());
  };

  std::size_t rawRows = 0;
  const double rawMs = Best([&] {
    std::vector<TRawSqlite::TValue> values;
    rawRows = raw.Run(kCustomers, {}, values);
  });
  int listed = 0;
  const double openMs = Best([&] {
    dataset.Close();
    dataset.Open();
    TRowsModel model(dataset, "CDCLIENTE");
    listed = model.TotalRows();
  });
  const double readMs = Best([&] {
    dataset.Close();
    dataset.Open();
  });
  TRowsModel model(dataset, "CDCLIENTE");
  const double filterMs = Best([&] {
                            model.Filter("pad");
                            model.Filter("");
                          }) /
                          2;
  std::cout << "rows: " << rawRows << " (listed " << listed << ")\n"
            << "sqlite3 reading the rows: " << rawMs << " ms\n"
            << "pick list opened (rows read and listed): " << openMs << " ms, ratio "
            << openMs / rawMs << " (of which the rows read: " << readMs << " ms, ratio "
            << readMs / rawMs << ")\n"
            << "one filter step over every row: " << filterMs << " ms\n";
  return listed == static_cast<int>(rawRows) ? 0 : 1;
}

// A program without widgets, as the benchmarks and tools are, waiting on a statement that outlasts
// the quiet wait: it serves its events with no window to hold and reads the rows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"

namespace {
TEST(HeadlessWait, AStatementPastTheQuietWaitReadsItsRows) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath("headless.sqlite");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "headless-fill");
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(QSqlQuery(db).exec("CREATE TABLE T (N INTEGER)"));
    db.close();
  }
  QSqlDatabase::removeDatabase("headless-fill");
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse("sqlite:" + file.toStdString()), "");
  TComponent root(nullptr);
  auto* query = new TADOIBQuery(&root);
  query->SetName("qryContagem");
  query->SetADOConnection(data.adcGeral);
  // Counts to three million: far longer than the window thread waits serving nothing.
  query->SetSQL(
      {"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3000000)",
       "SELECT COUNT(*) AS N FROM r"});
  query->Open();
  ASSERT_EQ(query->Query()->RecordCount(), 1);
  EXPECT_EQ(query->Query()->FieldByName("N")->AsString(), "3000000");
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The search list and the pick list over the rows of a real database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "db/DataSource.h"
#include "db/Fields.h"
#include "db/SqlDataSet.h"
#include "qsl/PesquisaLista.h"
#include "qsl/RowsModel.h"
#include "qsl/SearchList.h"

namespace {
// Acts on the next dialog of that name as soon as it shows.
class DialogHand : public QObject {
 public:
  DialogHand(const char* name, std::function<void(QDialog&)> act)
      : name_(name), act_(std::move(act)) {
    qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && dialog && dialog->objectName() == name_ && act_) {
      auto act = std::move(act_);
      act_ = nullptr;
      QTimer::singleShot(0, dialog, [act, dialog] { act(*dialog); });
    }
    return false;
  }

 private:
  QString name_;
  std::function<void(QDialog&)> act_;
};

TRowsModel& Model(QDialog& d) {
  return *dynamic_cast<TRowsModel*>(d.findChild<QTableView*>("rows")->model());
}
QTableView& View(QDialog& d) {
  return *d.findChild<QTableView*>("rows");
}

// Checks the shown row with the space bar, as a person does.
void Tick(QDialog& d, int shownRow) {
  View(d).setFocus();
  View(d).setCurrentIndex(Model(d).index(shownRow, 0));
  QTest::keyClick(&View(d), Qt::Key_Space);
}

void Press(QDialog& d, QDialogButtonBox::StandardButton which) {
  QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

class Lists : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir;
    file = dir->path().toStdString() + "/lists.sqlite";
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "lists-setup");
    db.setDatabaseName(QString::fromStdString(file));
    db.open();
    QSqlQuery q(db);
    q.exec("CREATE TABLE LOJA (CDLOJA VARCHAR(10), NMLOJA VARCHAR(50))");
    // Codes where one stands inside another, to catch a membership read by substring.
    for (const char* row :
         {"('01','Centro')", "('012','Shopping')", "('12','Bairro')", "('2','Norte')"}) {
      q.exec(QString("INSERT INTO LOJA VALUES ") + row);
    }
    q.exec("CREATE TABLE VAZIA (CDLOJA VARCHAR(10), NMLOJA VARCHAR(50))");
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("lists-setup");
  }
  static void TearDownTestSuite() { delete dir; }

  void SetUp() override {
    connection.Open(TDbLocation::Parse("sqlite:" + file), "");
    dataset.SetConnection(&connection);
    source.SetDataSet(&dataset);
    Open("SELECT CDLOJA, NMLOJA FROM LOJA ORDER BY NMLOJA");
  }
  void Open(const char* sql) {
    dataset.Close();
    dataset.SetStatement(sql, {});
    dataset.Open();
  }

  static QTemporaryDir* dir;
  static std::string file;
  TADOConnection connection{nullptr};
  TSqlDataSet dataset{nullptr};
  TDataSource source{nullptr};
};
QTemporaryDir* Lists::dir = nullptr;
std::string Lists::file;

TEST_F(Lists, PickListWritesTheChosenKeysInTheListsOrderSeparatedByCommas) {
  AnsiString selection = "stale";
  DialogHand hand("vclPickList", [](QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("selectNone"), Qt::LeftButton);
    Tick(d, 3);  // Shopping, 012
    Tick(d, 0);  // Bairro, 12
    EXPECT_EQ(d.findChild<QLabel*>("count")->text().toStdString(), "2 de 4 selecionados");
    Press(d, QDialogButtonBox::Ok);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(selection, AnsiString("12,012"));
}

TEST_F(Lists, PickListStartsWithTheRowsTheTextHoldsReadByItsOwnForm) {
  AnsiString selection = "012,2";
  std::vector<std::string> checked;
  DialogHand hand("vclPickList", [&](QDialog& d) {
    for (int row = 0; row < Model(d).TotalRows(); ++row) {
      if (Model(d).Checked(row)) checked.push_back(Model(d).Key(row).ToUtf8());
    }
    Press(d, QDialogButtonBox::Ok);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  // "01" and "12" stand inside "012" and are not chosen for it.
  EXPECT_EQ(checked, (std::vector<std::string>{"2", "012"}));
  EXPECT_EQ(selection, AnsiString("2,012"));
}

TEST_F(Lists, CancelLeavesTheTextAndOkWithNothingChosenEmptiesIt) {
  AnsiString selection = "01";
  DialogHand cancel("vclPickList", [](QDialog& d) {
    Tick(d, 0);
    Press(d, QDialogButtonBox::Cancel);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(selection, AnsiString("01"));
  DialogHand none("vclPickList", [](QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("selectNone"), Qt::LeftButton);
    Press(d, QDialogButtonBox::Ok);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(selection, AnsiString());
}

TEST_F(Lists, TheFilterNarrowsTheRowsAndSelectAllTakesTheShownRowsOnly) {
  AnsiString selection;
  DialogHand hand("vclPickList", [](QDialog& d) {
    QTest::keyClicks(d.findChild<QLineEdit*>("filter"), "cen");
    EXPECT_EQ(Model(d).rowCount(), 1);
    QTest::mouseClick(d.findChild<QPushButton*>("selectAll"), Qt::LeftButton);
    d.findChild<QLineEdit*>("filter")->clear();
    EXPECT_EQ(Model(d).rowCount(), 4);
    Press(d, QDialogButtonBox::Ok);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(selection, AnsiString("01"));
}

TEST_F(Lists, ATitleWithABarNamesTheListAndWhatAnEmptyListShows) {
  Open("SELECT CDLOJA, NMLOJA FROM VAZIA");
  AnsiString selection = "01";
  QString title, empty;
  bool emptyShown = false;
  DialogHand hand("vclPickList", [&](QDialog& d) {
    title = d.windowTitle();
    empty = d.findChild<QLabel*>("emptyText")->text();
    emptyShown = d.findChild<QLabel*>("emptyText")->isVisible();
    Press(d, QDialogButtonBox::Ok);
  });
  PesquisaLista(&source, "CDLOJA", "Tipo Consumidor|N\xE3o h\xE1 tipo.", false, selection);
  EXPECT_EQ(title.toStdString(), "Tipo Consumidor");
  EXPECT_EQ(empty.toStdString(), "N\xC3\xA3o h\xC3\xA1 tipo.");
  EXPECT_TRUE(emptyShown);
  EXPECT_EQ(selection, AnsiString());
}

TEST_F(Lists, TheListShowsTheVisibleFieldsWithTheirLabels) {
  dataset.Close();
  auto* code = new TStringField(&dataset);
  code->SetFieldName("CDLOJA");
  code->SetVisible(false);
  code->SetParentComponent(&dataset);
  auto* name = new TStringField(&dataset);
  name->SetFieldName("NMLOJA");
  name->SetDisplayLabel("Nome");
  name->SetParentComponent(&dataset);
  dataset.Open();
  AnsiString selection;
  DialogHand hand("vclPickList", [](QDialog& d) {
    EXPECT_EQ(Model(d).columnCount(), 1);
    EXPECT_EQ(Model(d).headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
              "Nome");
    Tick(d, 1);
    Press(d, QDialogButtonBox::Ok);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(selection, AnsiString("01"));  // the hidden key column still gives the key
}

TEST_F(Lists, SearchListMakesTheChosenRowCurrentAndEscapeCancels) {
  DialogHand choose("vclSearchList", [](QDialog& d) {
    QTest::keyClicks(d.findChild<QLineEdit*>("locate"), "sh");
    QTest::keyClick(d.findChild<QLineEdit*>("locate"), Qt::Key_Return);
  });
  EXPECT_TRUE(ChooseOneRow(dataset, "Loja"));
  EXPECT_EQ(dataset.FieldByName("CDLOJA")->AsString(), AnsiString("012"));
  DialogHand cancel("vclSearchList", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_FALSE(ChooseOneRow(dataset, "Loja"));
}
}  // namespace

// The search list and the pick list over the rows of a real database.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>

#include "db/DataSource.h"
#include "db/Fields.h"
#include "db/SqlDataSet.h"
#include "qsl/BtnPesquisa.h"
#include "qsl/KeyTexts.h"
#include "qsl/ListAnswers.h"
#include "qsl/PesquisaLista.h"
#include "qsl/PickSummary.h"
#include "qsl/Routines.h"
#include "qsl/RowsModel.h"
#include "qsl/SearchList.h"
#include "vcl/Mask.h"

namespace {
// Acts on the next dialog of that name as soon as it shows.
class DialogHand : public QObject {
 public:
  // The lists open their dialogs inside a blocking call, so a test has no pointer to them
  // beforehand. The filter on the whole application sees every dialog instead. Create the hand
  // before the call that opens the list; Qt drops the filter when the hand is destroyed.
  DialogHand(const char* name, std::function<void(QDialog&)> act)
      : name_(name), act_(std::move(act)) {
    qApp->installEventFilter(this);
  }
  // Works once: the action is taken out of act_ at the first matching Show, so later dialogs of
  // the same name are left to other hands. The zero timer delays the action until the event loop
  // runs again, after the Show event is handled. The timer is bound to the dialog and holds its
  // own copy of the action, so it does not need the hand to be alive. Returning false lets the
  // event go on to the dialog.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && dialog && dialog->objectName() == name_ && act_) {
      auto act = std::move(act_);
      // A moved-from std::function has an unspecified content, so it is emptied explicitly for the
      // test of act_ above.
      act_ = nullptr;
      QTimer::singleShot(0, dialog, [act, dialog] { act(*dialog); });
    }
    return false;
  }

 private:
  QString name_;
  std::function<void(QDialog&)> act_;
};

// Expects a table named "rows" whose model is the TRowsModel itself, with no proxy between them.
TRowsModel& Model(QDialog& d) {
  return *dynamic_cast<TRowsModel*>(d.findChild<QTableView*>("rows")->model());
}
QTableView& View(QDialog& d) {
  return *d.findChild<QTableView*>("rows");
}

// Checks the shown row with the space bar, as a person does.
void Tick(QDialog& d, int shownRow) {
  // shownRow counts the rows as displayed, after filter and sort. The space bar toggles, so the
  // same call clears a row that was checked.
  View(d).setFocus();
  View(d).setCurrentIndex(Model(d).index(shownRow, 0));
  QTest::keyClick(&View(d), Qt::Key_Space);
}

void Press(QDialog& d, QDialogButtonBox::StandardButton which) {
  // Finds the box by type alone, so it suits dialogs with one button box.
  QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

class Lists : public ::testing::Test {
 protected:
  // Builds the database file once for the whole suite, through a connection of its own. The tests
  // then read it through the fixture's connection, and the file lives until TearDownTestSuite
  // deletes the directory.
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
    // Names and towns that differ from what a person types in case and accents only.
    q.exec("CREATE TABLE PESSOA (CODIGO VARCHAR(4), NOME VARCHAR(40), CIDADE VARCHAR(30))");
    for (const char* row :
         {"('0001','Ara\xC3\xBAjo Ltda','Goi\xC3\xA2nia')",
          "('0002','ARA\xC3\x9AJO & FILHOS','An\xC3\xA1polis')",
          "('0003','Padaria Sol','GOI\xC3\x82NIA')", "('0004','Mercado Doze','S\xC3\xA3o Paulo')",
          "('0005','Ana Lima','Concei\xC3\xA7\xC3\xA3o do Araguaia')",
          "('0006','Arauto Jornal','Bras\xC3\xADlia')"}) {
      q.exec(QString("INSERT INTO PESSOA VALUES ") + QString::fromUtf8(row));
    }
    db.close();
    // Qt wants no QSqlDatabase handle left on a connection when it is removed, so the local one is
    // replaced by an empty one first.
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
  // Replaces the rows under the same source. The dataset is closed before the statement changes,
  // so a test can call this after SetUp has already opened the stores.
  void Open(const char* sql) {
    dataset.Close();
    dataset.SetStatement(sql, {});
    dataset.Open();
  }

  static QTemporaryDir* dir;
  static std::string file;
  // Members are destroyed in reverse order: the source goes first, then the dataset, and the
  // connection they read through goes last.
  TADOConnection connection{nullptr};
  TSqlDataSet dataset{nullptr};
  TDataSource source{nullptr};
};
QTemporaryDir* Lists::dir = nullptr;
std::string Lists::file;

TEST_F(Lists, PickListWritesTheChosenKeysInTheListsOrderSeparatedByCommas) {
  // A text that matches no row. It must be replaced as a whole by OK, not kept or added to.
  AnsiString selection = "stale";
  DialogHand hand("vclPickList", [](QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("selectNone"), Qt::LeftButton);
    // By name the rows are Bairro 12, Centro 01, Norte 2, Shopping 012. Row 3 is ticked before row
    // 0, yet the answer is "12,012": the order of the list counts, not that of the ticks.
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
    // Goes over all rows of the model by their own numbers, not the displayed ones. The keys come
    // out as "2", "012" because Norte stands before Shopping, although the text names them the
    // other way round.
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

TEST_F(Lists, PickListStartsWithEveryRowOfAKeyTheTextHoldsWhateverBlanksFollowTheKey) {
  // Two rows share a code, and codes of a fixed width come with blanks after them.
  Open(
      "SELECT CDLOJA || '   ' AS CDLOJA, NMLOJA FROM LOJA "
      "UNION ALL SELECT '12', 'Bairro Novo' ORDER BY NMLOJA");
  // The text holds "12" twice and two rows have that code, one of them with blanks after it. Both
  // rows start checked; a repeated key must not toggle them off again. The answer writes one key
  // per checked row, without the blanks, hence "12,12,012".
  AnsiString selection = "12,012,12";
  std::vector<std::string> checked;
  DialogHand hand("vclPickList", [&](QDialog& d) {
    for (int row = 0; row < Model(d).TotalRows(); ++row) {
      if (Model(d).Checked(row)) checked.push_back(Model(d).Text(row, 1).ToUtf8());
    }
    Press(d, QDialogButtonBox::Ok);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(checked, (std::vector<std::string>{"Bairro", "Bairro Novo", "Shopping"}));
  EXPECT_EQ(selection, AnsiString("12,12,012"));
}

TEST_F(Lists, TheSummaryOfAPickCountsEveryChosenRowAndNamesTheFirstTen) {
  // 24 rows: each person with each store.
  Open("SELECT CODIGO || CDLOJA AS CODIGO, NOME FROM PESSOA, LOJA ORDER BY CODIGO, CDLOJA");
  AnsiString selection;
  TBtnPesquisa button(nullptr);
  button.SetName("btpPessoa");
  // The pick runs inside the button's click, and the button is then asked for the summary of what
  // was chosen.
  button.OnClick = [&](TObject*) { PesquisaLista(&source, "CODIGO", "Pessoa", false, selection); };
  DialogHand hand("vclPickList", [](QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("selectAll"), Qt::LeftButton);
    Tick(d, 0);  // the first row left out
    Press(d, QDialogButtonBox::Ok);
  });
  button.Click();
  std::string names;
  for (int row = 1; row <= 10; ++row) {
    // Record numbers start at 1 and the first row was left out, so the ten named rows are records
    // 2 to 11. Six persons with four stores make 24 rows; less one that is 23, and less the ten
    // named it leaves "e mais 13".
    dataset.SetRecNo(row + 1);
    names += (row == 1 ? "" : ", ") + dataset.FieldByName("NOME")->AsString().ToUtf8();
  }
  EXPECT_EQ(button.ChosenSummary().ToUtf8(), "23 pessoas: " + names + " e mais 13");
  ForgetPickedKeys();
}

TEST_F(Lists, CancelLeavesTheTextAndOkWithNothingChosenEmptiesIt) {
  AnsiString selection = "01";
  DialogHand cancel("vclPickList", [](QDialog& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    Tick(d, 0);
    Press(d, QDialogButtonBox::Cancel);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(selection, AnsiString("01"));
  // The first hand is still installed but has spent its action, so this one alone acts on the
  // second dialog of the same name.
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
  // The part before the bar becomes the window title, the part after it the text shown in place of
  // rows. The accents go in as single bytes and are compared as UTF-8. With no row to check, OK
  // empties the text, so the old "01" does not survive.
  PesquisaLista(&source, "CDLOJA", "Tipo Consumidor|N\xE3o h\xE1 tipo.", false, selection);
  EXPECT_EQ(title.toStdString(), "Tipo Consumidor");
  EXPECT_EQ(empty.toStdString(), "N\xC3\xA3o h\xC3\xA1 tipo.");
  EXPECT_TRUE(emptyShown);
  EXPECT_EQ(selection, AnsiString());
}

TEST_F(Lists, TheListShowsTheVisibleFieldsWithTheirLabels) {
  // SetUp left the dataset open; it is closed so that the fields can be added before the next Open
  // builds on them.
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
    // With CDLOJA hidden, column 0 of the model is NMLOJA: columns are numbered among the visible
    // fields only.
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
    // Typing "sh" makes Shopping the current row and Return accepts it. The choice comes back as
    // the dataset's current record, so the caller reads the fields from there after a true result.
    QTest::keyClicks(d.findChild<QLineEdit*>("locate"), "sh");
    QTest::keyClick(d.findChild<QLineEdit*>("locate"), Qt::Key_Return);
  });
  EXPECT_TRUE(ChooseOneRow(dataset, "Loja"));
  EXPECT_EQ(dataset.FieldByName("CDLOJA")->AsString(), AnsiString("012"));
  DialogHand cancel("vclSearchList",
                    [](QDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); });
  EXPECT_FALSE(ChooseOneRow(dataset, "Loja"));
}

// The keys of the rows a list shows, in the order it shows them.
std::vector<std::string> ShownKeys(const TRowsModel& model) {
  std::vector<std::string> keys;
  // Key takes the number of a row in the dataset's order, so each displayed position is first
  // translated by SourceRow.
  for (int shown = 0; shown < model.rowCount(); ++shown)
    keys.push_back(model.Key(model.SourceRow(shown)).ToUtf8());
  return keys;
}

TEST_F(Lists, TheFilterFindsEveryTypedWordInAnyColumnWithoutRegardToCaseOrAccents) {
  Open("SELECT CODIGO, NOME, CIDADE FROM PESSOA ORDER BY CODIGO");
  // Every typed word must be found in the row, though each may stand in another column: "araujo
  // goiania" keeps only 0001, whose name has one and whose town the other. "arau" also finds
  // Arauto, "araujo" does not. Blanks around a word count for nothing, and an empty filter shows
  // all rows.
  const struct {
    const char* typed;
    std::vector<std::string> shown;
  } cases[] = {
      {"araujo", {"0001", "0002"}},
      {"ARA\xC3\x9AJO", {"0001", "0002"}},
      {"Ara\xC3\xBAjo", {"0001", "0002"}},
      {"arau", {"0001", "0002", "0006"}},
      {"goiania", {"0001", "0003"}},  // the town, in capitals with an accent in one row
      {"sol padaria", {"0003"}},      // the words in any order
      {"araujo goiania", {"0001"}},   // each word in a column of its own
      {"  SAO  ", {"0004"}},
      {"concei\xC3\xA7\xC3\xA3o", {"0005"}},
      {"0003", {"0003"}},
      {"padaria doze", {}},
      {"", {"0001", "0002", "0003", "0004", "0005", "0006"}},
  };
  AnsiString selection;
  DialogHand hand("vclPickList", [&](QDialog& d) {
    auto* filter = d.findChild<QLineEdit*>("filter");
    auto* empty = d.findChild<QLabel*>("emptyText");
    for (const auto& c : cases) {
      // The text is set at once instead of typed key by key, as it holds accented letters. Each
      // case replaces the one before it, so the rows hidden by an earlier filter must come back.
      filter->setText(QString::fromUtf8(c.typed));
      EXPECT_EQ(ShownKeys(Model(d)), c.shown) << c.typed;
      EXPECT_EQ(empty->isVisible(), c.shown.empty()) << c.typed;
      if (c.shown.empty()) {
        EXPECT_EQ(empty->text().toStdString(), "Nenhum registro encontrado.");
      }
    }
    Press(d, QDialogButtonBox::Cancel);
  });
  PesquisaLista(&source, "CODIGO", "Cliente", false, selection);
}

// Rows as an engine that keeps dates as dates gives them, for the sort of every kind of column.
class TFixedRows : public TDataSet {
 public:
  explicit TFixedRows(TResultRows rows) : TDataSet(nullptr), rows_(std::move(rows)) {}

 protected:
  // Stands in for the query: opening the dataset takes these rows, with their Variant types
  // intact. The rows are returned as a copy, so the dataset can be opened again.
  TResultRows ReadRows() override { return rows_; }

 private:
  TResultRows rows_;
};

// Only for days that exist, as the result of the conversion is not looked at.
TDateTime Day(int year, int month, int day) {
  TDateTime when;
  TDateTime::TryEncodeDate(year, month, day, when);
  return when;
}

TEST(ListSort, EachKindOfColumnSortsByItsValueAndAgainTheOtherWayRound) {
  using F = TFieldType;
  TResultRows rows;
  rows.columns = {"CODIGO", "NOME", "VALOR", "DATA", "DOCUMENTO", "TIPO"};
  rows.columnTypes = {F::ftString, F::ftString, F::ftFloat, F::ftDate, F::ftString, F::ftString};
  // Shown as text, each column would sort otherwise: "10" before "9.5", "01/02/2025" before
  // "31/12/2024", "Beto" before "azul" and "\xC1vila" last, "11.222..." before "112.223...".
  const std::vector<std::vector<Variant>> table = {
      {"1", "Beto", 10.0, Day(2024, 12, 31), "11222333000181", "J"},
      {"2", "\xC1vila", 9.5, Day(2025, 2, 1), "11222333000", "F"},
      {"3", "azul", 100.0, Day(2025, 1, 15), "98765432100", "F"},
      {"4", "Amaral", -2.0, Day(2023, 6, 30), "05444333000100", "J"},
      {"5", "Ana", Variant(), Variant(), Variant(), "F"},
  };
  for (const auto& row : table) {
    // The values are stored flat, row after row, so each row must give exactly one value per
    // column, in the order of rows.columns.
    for (const Variant& value : row) rows.values.Add(value);
  }
  TFixedRows dataset(rows);
  auto field = [&](const char* name, bool visible) {
    auto* f = new TStringField(&dataset);
    f->SetFieldName(name);
    f->SetVisible(visible);
    f->SetParentComponent(&dataset);
    return f;
  };
  field("CODIGO", false);
  field("NOME", true);
  field("VALOR", true);
  field("DATA", true);
  TField* number = field("DOCUMENTO", true);
  TField* kind = field("TIPO", false);
  // Makes the displayed text differ from the stored value, with the mask picked by the hidden TIPO
  // of the same row. The sort must go by the stored digits: 11222333000 begins 11222333000181 and
  // so comes first, while the masked texts "112.223..." and "11.222..." would stand the other way
  // round.
  number->OnGetText = [number, kind](TField*, AnsiString& text, bool) {
    text = FormatMaskText(PictPess(kind->AsString()), number->AsString());
  };
  dataset.Open();
  TRowsModel model(dataset, "CODIGO");
  // Column numbers leave out the hidden CODIGO, so 0 is NOME and 3 is DOCUMENTO. A null sorts
  // before every value. Accents and capitals do not split the names: Ávila falls between Ana and
  // azul.
  const struct {
    int column;
    std::vector<std::string> ascending;
  } cases[] = {
      {0, {"4", "5", "2", "3", "1"}},  // Amaral, Ana, Ávila, azul, Beto
      {1, {"5", "4", "2", "1", "3"}},  // null, -2, 9.5, 10, 100
      {2, {"5", "4", "1", "3", "2"}},  // null, 2023, 31/12/2024, 15/01/2025, 01/02/2025
      {3, {"5", "4", "2", "1", "3"}},  // empty, 0544..., 11222333000, 11222333000181, 9876...
  };
  for (const auto& c : cases) {
    model.sort(c.column, Qt::AscendingOrder);
    EXPECT_EQ(ShownKeys(model), c.ascending) << "column " << c.column;
    model.sort(c.column, Qt::DescendingOrder);
    // No column holds the same value twice, and each has at most one null. The descending order is
    // therefore exactly the ascending one reversed, with no ties to settle.
    EXPECT_EQ(ShownKeys(model), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()))
        << "column " << c.column;
  }
  // Column -1 means no sort and brings back the order in which the dataset gave the rows.
  model.sort(-1, Qt::AscendingOrder);
  EXPECT_EQ(ShownKeys(model), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(Lists, AHeaderClickSortsByItsColumnAndTheNextClickTheOtherWayRound) {
  AnsiString selection;
  std::vector<std::vector<std::string>> orders;
  DialogHand hand("vclPickList", [&](QDialog& d) {
    QHeaderView* header = View(d).horizontalHeader();
    const auto clickCode = [&] {
      // Aims at the middle of the first header section, away from its edges, where a press would
      // resize the column instead of sorting. The position is relative to the header's viewport,
      // which is the widget that gets the click.
      const QPoint at(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                      header->height() / 2);
      QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      orders.push_back(ShownKeys(Model(d)));
    };
    orders.push_back(ShownKeys(Model(d)));
    clickCode();
    clickCode();
    Press(d, QDialogButtonBox::Cancel);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[0], (std::vector<std::string>{"12", "01", "2", "012"}));  // by name
  // Codes sort as text, so "012" comes before "12" and "12" before "2". The next click gives the
  // same order reversed.
  EXPECT_EQ(orders[1], (std::vector<std::string>{"01", "012", "12", "2"}));
  EXPECT_EQ(orders[2], (std::vector<std::string>{"2", "12", "012", "01"}));
}

TEST(PickCount, CountsWithTheBrazilianThousandsPoint) {
  EXPECT_EQ(PickCountText(1234, 29018).toStdString(), "1.234 de 29.018 selecionados");
  EXPECT_EQ(PickCountText(0, 200000).toStdString(), "0 de 200.000 selecionados");
  // One of one takes the singular "selecionado"; a count of zero out of many keeps the plural.
  EXPECT_EQ(PickCountText(1, 1).toStdString(), "1 de 1 selecionado");
}

TEST_F(Lists, AnsweredByKeysThePickListChecksEachKeysWholeCodeOnceAndNamesTheKeysItLacks) {
  AnsiString selection = "2";
  std::vector<std::string> missing;
  int notices = 0;
  DialogHand hand("vclPickList", [&](QDialog& d) {
    // Wraps the handler that the dialog had already set. The old one is copied into the capture
    // and called after counting; without that call the "2 de 4" label checked below would not
    // follow.
    Model(d).OnCheckedChanged = [&, shown = Model(d).OnCheckedChanged] {
      ++notices;
      shown();
    };
    // "1" stands inside three codes and is none of them; "012" is asked twice.
    missing = CheckPickRows(&d, {"012", "1", "01", "012", "0"}, false);
    EXPECT_EQ(d.findChild<QLabel*>("count")->text().toStdString(), "2 de 4 selecionados");
    // The current row becomes the first checked one in the list's order, Centro 01, although "012"
    // was asked first. The missing keys, however, come back in the order asked: "1", then "0".
    EXPECT_EQ(Model(d).Key(Model(d).SourceRow(View(d).currentIndex().row())), AnsiString("01"));
    EXPECT_EQ(d.focusWidget(), &View(d));
    Press(d, QDialogButtonBox::Ok);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(missing, (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(selection, AnsiString("01,012"));
  // "Desmarcar todos" cleared the row checked before, then the keys' rows were checked at once.
  EXPECT_EQ(notices, 2);
}

TEST_F(Lists, OnlyTheCheckedRowsShowWhileSomenteSelecionadosIsChecked) {
  AnsiString selection = "2,01";
  DialogHand hand("vclPickList", [&](QDialog& d) {
    auto* only = d.findChild<QCheckBox*>("checkedOnly");
    EXPECT_EQ(only->text().remove('&').toStdString(), "Somente selecionados");
    EXPECT_EQ(d.findChild<QLabel*>("count")->text().toStdString(), "2 de 4 selecionados");
    // From here the list shows a row only if it is checked and also passes the filter. Tick(d, 1)
    // therefore acts on Norte, the second of the two rows left, and not on the second store. Once
    // Norte is cleared, the filter "norte" finds nothing, though the store still exists.
    QTest::mouseClick(only, Qt::LeftButton);
    EXPECT_EQ(ShownKeys(Model(d)), (std::vector<std::string>{"01", "2"}));
    // A row cleared leaves the list; the filter narrows what stays.
    Tick(d, 1);
    EXPECT_EQ(ShownKeys(Model(d)), (std::vector<std::string>{"01"}));
    d.findChild<QLineEdit*>("filter")->setText("norte");
    EXPECT_EQ(ShownKeys(Model(d)), std::vector<std::string>{});
    EXPECT_TRUE(d.findChild<QLabel*>("emptyText")->isVisible());
    d.findChild<QLineEdit*>("filter")->clear();
    QTest::mouseClick(only, Qt::LeftButton);
    EXPECT_EQ(Model(d).rowCount(), 4);
    Press(d, QDialogButtonBox::Ok);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(selection, AnsiString("01"));
}

TEST_F(Lists, TheListKeepsTheColumnWidthsThePersonLeftForTheNextTime) {
  int widthAgain = 0, otherList = 0;
  AnsiString selection;
  DialogHand first("vclPickList", [](QDialog& d) {
    // The width is remembered even though the dialog is cancelled. The second call, with the same
    // title, gets 230 back, while the third, which differs only in its title, does not. The titles
    // are used by no other test here, so widths left elsewhere cannot change the result.
    View(d).setColumnWidth(0, 230);
    Press(d, QDialogButtonBox::Cancel);
  });
  PesquisaLista(&source, "CDLOJA", "Loja kept", false, selection);
  DialogHand again("vclPickList", [&](QDialog& d) {
    widthAgain = View(d).columnWidth(0);
    Press(d, QDialogButtonBox::Cancel);
  });
  PesquisaLista(&source, "CDLOJA", "Loja kept", false, selection);
  DialogHand other("vclPickList", [&](QDialog& d) {
    otherList = View(d).columnWidth(0);
    Press(d, QDialogButtonBox::Cancel);
  });
  PesquisaLista(&source, "CDLOJA", "Loja other", false, selection);
  EXPECT_EQ(widthAgain, 230);
  EXPECT_NE(otherList, 230);
}

TEST_F(Lists, LocalizarFindsTheWordsInAnyColumnAndF3OrEnterGoesToTheNextRow) {
  Open("SELECT CODIGO, NOME, CIDADE FROM PESSOA ORDER BY CODIGO");
  std::vector<std::string> visited;
  DialogHand hand("vclSearchList", [&](QDialog& d) {
    auto* locate = d.findChild<QLineEdit*>("locate");
    const auto current = [&] {
      visited.push_back(Model(d).Key(Model(d).SourceRow(View(d).currentIndex().row())).ToUtf8());
    };
    // "goi" stands in the towns of 0001 and 0003. Typing goes to the first, F3 to the second, and
    // a further step finds none below and starts again at the top with 0001.
    QTest::keyClicks(locate, "goi");
    current();
    QTest::keyClick(locate, Qt::Key_F3);
    current();
    // The Enter of the keypad is a key of its own in Qt and steps on to the next match.
    // Key_Return, used at the end, accepts the current row and closes the list.
    QTest::keyClick(locate, Qt::Key_Enter, Qt::KeypadModifier);  // round to the top again
    current();
    locate->clear();
    QTest::keyClicks(locate, "LIMA ana");
    current();
    QTest::keyClick(locate, Qt::Key_F3);  // the only row that holds them stays
    current();
    QTest::keyClick(locate, Qt::Key_Return);
  });
  EXPECT_TRUE(ChooseOneRow(dataset, "Cliente"));
  EXPECT_EQ(visited, (std::vector<std::string>{"0001", "0003", "0001", "0005", "0005"}));
  EXPECT_EQ(dataset.FieldByName("CODIGO")->AsString(), AnsiString("0005"));
}

TEST_F(Lists, TheSearchListFitsItsCaptionsFillsItsWidthAndHasOkAndCancelar) {
  dataset.Close();
  auto* code = new TStringField(&dataset);
  code->SetFieldName("CDLOJA");
  // The literal is split because 'd' is a hexadecimal digit: written in one piece, the escape
  // would run on into "digo" and no longer mean one byte.
  code->SetDisplayLabel(
      "C\xF3"
      "digo");
  code->SetSize(2);  // narrower than its caption
  code->SetParentComponent(&dataset);
  auto* name = new TStringField(&dataset);
  name->SetFieldName("NMLOJA");
  name->SetSize(8);
  name->SetParentComponent(&dataset);
  dataset.Open();
  DialogHand ok("vclSearchList", [](QDialog& d) {
    QHeaderView* header = View(d).horizontalHeader();
    const QFontMetrics metrics(header->font());
    // A field size of 2 would cut the caption off, so the column has to be as wide as the caption
    // plus 16 pixels at least. Together the two columns must also leave no empty strip on the
    // right of the grid.
    EXPECT_GE(header->sectionSize(0), metrics.horizontalAdvance(QString::fromUtf8("Código")) + 16);
    EXPECT_GE(header->sectionSize(0) + header->sectionSize(1), View(d).viewport()->width());
    auto* box = d.findChild<QDialogButtonBox*>();
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(), "Cancelar");
    View(d).setCurrentIndex(Model(d).index(1, 0));
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  EXPECT_TRUE(ChooseOneRow(dataset, "Loja"));
  EXPECT_EQ(dataset.FieldByName("CDLOJA")->AsString(), AnsiString("01"));
  DialogHand cancel("vclSearchList", [](QDialog& d) { Press(d, QDialogButtonBox::Cancel); });
  EXPECT_FALSE(ChooseOneRow(dataset, "Loja"));
}

// The Alt letters of a window's buttons, by caption: each button has one, and no two the same.
std::map<std::string, QChar> AltLetters(QDialog& d) {
  std::map<std::string, QChar> letters;
  for (QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
    // Passes over other kinds of button, such as the corner button that a Qt table creates for
    // itself.
    if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QCheckBox*>(button)) continue;
    const QString text = button->text();
    const qsizetype amp = text.indexOf('&');
    // A caption "&OK" is stored as "OK" with the letter 'o'. A button without a letter gets a null
    // QChar, which makes the comparison with the expected map fail instead of hiding the button.
    letters[QString(text).remove('&').toStdString()] =
        amp >= 0 && amp + 1 < text.size() ? text[amp + 1].toLower() : QChar();
  }
  return letters;
}

// Presses the Alt letter that closes the list, and closes it when the letter does not.
void CloseWithAltLetter(QDialog& d, Qt::Key letter) {
  QTest::keyClick(d.focusWidget(), letter, Qt::AltModifier);
  // The Alt letter does not close the dialog at once, so the closing is waited for. On a timeout
  // the dialog is rejected as well as reported: otherwise the blocking call that opened it would
  // not return and the whole run would hang.
  if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
    ADD_FAILURE() << "Alt+" << QKeySequence(letter).toString().toStdString() << " left it open";
    d.reject();
  }
}

std::string FocusName(QDialog& d) {
  QWidget* focus = d.focusWidget();
  if (!focus) return "(none)";
  auto* button = qobject_cast<QAbstractButton*>(focus);
  // A button without an object name is known by its caption, as in "OK:QPushButton". The class
  // name is added so that the walk also shows what kind of widget has the focus.
  const QString name =
      focus->objectName().isEmpty() && button ? button->text().remove('&') : focus->objectName();
  return name.toStdString() + ":" + focus->metaObject()->className();
}

TEST_F(Lists, ThePickListsKeysLeaveTheGridGoDownIntoItAndReachEveryButton) {
  AnsiString selection;
  std::vector<std::string> walk;
  std::map<std::string, QChar> letters;
  DialogHand hand("vclPickList", [&](QDialog& d) {
    // Alt letters reach the active window only.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    letters = AltLetters(d);
    auto* filter = d.findChild<QLineEdit*>("filter");
    filter->setFocus();
    // Down in Filtrar goes into the list on its first row, where Space checks it.
    QTest::keyClick(filter, Qt::Key_Down);
    walk.push_back(FocusName(d));
    QTest::keyClick(d.focusWidget(), Qt::Key_Space);
    // Tab leaves the grid for the buttons, Shift+Tab comes back to it and to Filtrar.
    for (int tab = 0; tab < 3; ++tab) {
      // Each key goes to the widget that has the focus at that moment, so the loop follows the
      // focus as a keyboard user would. The seven steps of the two loops make up the middle of the
      // expected walk.
      QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
      walk.push_back(FocusName(d));
    }
    for (int back = 0; back < 4; ++back) {
      QTest::keyClick(d.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      walk.push_back(FocusName(d));
    }
    // Each button's Alt letter presses it, as a click that shows the button down a moment.
    const auto press = [&](Qt::Key letter, const std::function<bool()>& done) {
      QTest::keyClick(d.focusWidget(), letter, Qt::AltModifier);
      return QTest::qWaitFor(done, 10000);
    };
    // Space checked one row earlier, so Alt+S leaves one row shown and the second Alt+S brings
    // back four. A step that times out adds an empty text to the walk, so the comparison at the
    // end shows which letter failed.
    walk.push_back(press(Qt::Key_S, [&] { return Model(d).rowCount() == 1; }) ? "1 shown" : "");
    walk.push_back(press(Qt::Key_S, [&] { return Model(d).rowCount() == 4; }) ? "4 shown" : "");
    walk.push_back(press(Qt::Key_M, [&] { return Model(d).CheckedCount() == 4; }) ? "4 checked"
                                                                                  : "");
    walk.push_back(press(Qt::Key_D, [&] { return Model(d).CheckedCount() == 0; }) ? "0 checked"
                                                                                  : "");
    // Alt+D has just cleared everything, so the answer holds this row alone: Norte, with key "2".
    Tick(d, 2);
    CloseWithAltLetter(d, Qt::Key_O);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(walk, (std::vector<std::string>{"rows:QTableView", "selectAll:QPushButton",
                                            "selectNone:QPushButton", "checkedOnly:QCheckBox",
                                            "selectNone:QPushButton", "selectAll:QPushButton",
                                            "rows:QTableView", "filter:QLineEdit", "1 shown",
                                            "4 shown", "4 checked", "0 checked"}));
  EXPECT_EQ(letters, (std::map<std::string, QChar>{{"Marcar todos", 'm'},
                                                   {"Desmarcar todos", 'd'},
                                                   {"Somente selecionados", 's'},
                                                   {"OK", 'o'},
                                                   {"Cancelar", 'c'}}));
  EXPECT_EQ(selection, AnsiString("2"));
  DialogHand cancel("vclPickList", [](QDialog& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // The tick on the first row must be lost with Alt+C, which leaves the text as the first dialog
    // wrote it.
    Tick(d, 0);
    CloseWithAltLetter(d, Qt::Key_C);
  });
  PesquisaLista(&source, "CDLOJA", "Loja", false, selection);
  EXPECT_EQ(selection, AnsiString("2"));
}

TEST_F(Lists, TheSearchListsTabLeavesTheGridAndItsButtonsHaveAltLetters) {
  std::vector<std::string> walk;
  std::map<std::string, QChar> letters;
  DialogHand hand("vclSearchList", [&](QDialog& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    letters = AltLetters(d);
    View(d).setFocus();
    // Leaves the first row, which is current from the start, for the second one, Centro. Walking
    // through the buttons and back must not move it, so OK gives "01".
    QTest::keyClick(&View(d), Qt::Key_Down);
    QTest::keyClick(&View(d), Qt::Key_Tab);
    walk.push_back(FocusName(d));
    QTest::keyClick(d.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    walk.push_back(FocusName(d));
    QTest::keyClick(d.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    walk.push_back(FocusName(d));
    CloseWithAltLetter(d, Qt::Key_O);
  });
  EXPECT_TRUE(ChooseOneRow(dataset, "Loja"));
  EXPECT_EQ(dataset.FieldByName("CDLOJA")->AsString(), AnsiString("01"));
  EXPECT_EQ(walk,
            (std::vector<std::string>{"OK:QPushButton", "rows:QTableView", "locate:QLineEdit"}));
  EXPECT_EQ(letters, (std::map<std::string, QChar>{{"OK", 'o'}, {"Cancelar", 'c'}}));
  DialogHand cancel("vclSearchList", [](QDialog& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    CloseWithAltLetter(d, Qt::Key_C);
  });
  EXPECT_FALSE(ChooseOneRow(dataset, "Loja"));
}

TEST(KeyTexts, FindsEachTextsFirstNumberAndItsOthersOnceAsTheTableGrows) {
  // Codes where one stands inside or begins another, many enough to grow the table many times,
  // some added twice or three times, and the empty text.
  std::vector<std::string> texts;
  // The integer divisions round down while the loops include 0, so each of the two shorter loops
  // adds one more than its quotient. With the empty text that is the 3 at the end: 3000 + 428 +
  // 142 + 3 = 3573.
  texts.reserve(3000 + 3000 / 7 + 3000 / 21 + 3);
  for (int i = 0; i < 3000; ++i) texts.push_back(std::to_string(i));
  for (int i = 0; i < 3000; i += 7) texts.push_back(std::to_string(i));
  for (int i = 0; i < 3000; i += 21) texts.push_back(std::to_string(i));
  texts.emplace_back();
  // Runs once growing from nothing and once with the room reserved; both must give the same
  // numbers.
  for (const bool reserved : {false, true}) {
    TKeyTexts keys;
    if (reserved) keys.Reserve(texts.size());
    std::map<std::string, std::vector<int>> numbers;
    for (const std::string& text : texts) {
      // A text's number is the count before it was added, and a repeated text gets a new number
      // each time. "21" is added three times and so has 21, 3003 and 3430: Find must give 21, and
      // NextSame the other two.
      numbers[text].push_back(keys.Count());
      keys.Add(text);
    }
    ASSERT_EQ(keys.Count(), static_cast<int>(texts.size()));
    for (const auto& [text, expected] : numbers) {
      const int first = keys.Find(text);
      ASSERT_EQ(first, expected.front()) << text;
      std::vector<int> found;
      // NextSame ends with a negative number. The size limit stops a chain that runs in a circle,
      // yet allows one number too many, so that an overlong chain still shows as a difference. The
      // numbers are sorted after, as the order of the others is not fixed.
      for (int at = first; at >= 0 && found.size() <= expected.size(); at = keys.NextSame(at))
        found.push_back(at);
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected) << text;
      EXPECT_EQ(keys.Text(first), text);
    }
    // Texts close to stored ones are still absent: neither leading zeros nor blanks are ignored
    // here, and "3000" is one past the last number added.
    for (const char* absent : {"3000", "0001", "01", " 1", "1 ", "-1"})
      EXPECT_EQ(keys.Find(absent), -1) << absent;
  }
  EXPECT_EQ(TKeyTexts().Find("1"), -1);
}

TEST(PickSummaryText, CountsTheRowsWithTheListsNounAndNamesTheFirstTen) {
  std::vector<QString> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("N" + QString::number(i));
  std::vector<QString> many(1234, "X");
  // The noun is the title in small letters, and it stays singular for one row. In a title of two
  // words only the first takes the plural, and "Filial" becomes "filiais" rather than just gaining
  // an s. After ten names the rest is a count: 12 leaves 2, and 1.234 leaves 1.224 with the
  // thousands point.
  const struct {
    const char* title;
    std::vector<QString> names;
    const char* summary;
  } cases[] = {
      {"Cliente",
       {"Padaria Sol", "Mercado Doze", "Ana Lima"},
       "3 clientes: Padaria Sol, Mercado Doze, Ana Lima"},
      {"Cliente", {"Padaria Sol"}, "1 cliente: Padaria Sol"},
      {"Loja", twelve, "12 lojas: N1, N2, N3, N4, N5, N6, N7, N8, N9, N10 e mais 2"},
      {"Servi\xC3\xA7o", {"A", "B"}, "2 servi\xC3\xA7os: A, B"},
      {"Tipo Consumidor", {"A", "B"}, "2 tipos consumidor: A, B"},
      {"Filial", {"A", "B"}, "2 filiais: A, B"},
      {"Caixa", many, "1.234 caixas: X, X, X, X, X, X, X, X, X, X e mais 1.224"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PickSummary(QString::fromUtf8(c.title), static_cast<int>(c.names.size()), c.names)
                  .toStdString(),
              c.summary)
        << c.title;
  }
}
}  // namespace

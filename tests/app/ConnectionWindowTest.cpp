// The connection window of a start without a database: what each kind of database makes of the
// fields, what it refuses, what it remembers for the next start (never the password), and its Alt
// letters.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "MessageCatcher.h"
#include "app/ConnectionWindow.h"
#include "db/Connection.h"

namespace {
// Drives TConnectionWindow through its child widgets, found by object name, and reads the outcome
// from Problem, Apply, Remember and Offer. Each test gets a fixture with an empty settings
// directory of its own, so what one test remembers does not reach the next. Where a start has to
// follow another, a test builds one window, calls Remember, lets the window go and builds a second
// over the same directory. The environment has to name the directory before the first window is
// built.
class ConnectionWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no window is built without a
    // directory of its own.
    ASSERT_TRUE(config_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
  }
  // ASSERT_NE needs a void function and returns from this helper only: the test goes on after a
  // missing field, already marked as failed.
  static void Set(TConnectionWindow& window, const char* field, const char* text) {
    auto* edit = window.findChild<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr) << field;
    edit->setText(QString::fromUtf8(text));
  }
  // The name must be that of an existing QLineEdit, since the pointer is used unchecked; spin
  // boxes and combo boxes are read directly in the tests.
  static QString Get(TConnectionWindow& window, const char* field) {
    return window.findChild<QLineEdit*>(field)->text();
  }
  // The kind is passed as the row of cbbKind, so the enum below has to keep the order of the
  // combo's items.
  static void Choose(TConnectionWindow& window, int kind) {
    window.findChild<QComboBox*>("cbbKind")->setCurrentIndex(kind);
  }
  // Lies under the directory that SetUp gives as XDG_CONFIG_HOME, so it is this test's own file.
  QString StateFile() const { return config_.path() + "/backoffice/state.ini"; }

  // Removed with its contents when the fixture is destroyed, after the test's windows are gone.
  QTemporaryDir config_;
};

enum { kDemo, kSqlite, kPostgres, kFirebird };

TEST_F(ConnectionWindow, EachKindOfDatabaseMakesItsAddress) {
  // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): a table, its fields in reading order
  struct Case {
    int kind;
    // Object names with the text typed into each, applied in this order.
    std::vector<std::pair<const char*, const char*>> fields;
    const char* db;
    // Expected apart from the address: "s3gr:e@do" holds a colon and an @ and must come out
    // unchanged here while the address carries the user alone. The demonstration and SQLite give
    // an empty one even when the field was filled.
    const char* password;
    // With a host, 3050 leaves the port out of the address, while 3051 gives "fb.example:3051".
    int firebirdPort = 3050;
    // The combo's item that adds no sslmode to the address; "disable" adds "?sslmode=disable".
    const char* tlsMode = "padrão";
  };
  const Case cases[] = {
      {kDemo, {{"edtPassword", "ignored"}}, "", ""},
      {kSqlite,
       {{"edtSqliteFile", "/dados/vendas.sqlite"}, {"edtPassword", "ignored"}},
       "sqlite:/dados/vendas.sqlite",
       ""},
      {kPostgres,
       {{"edtPgHost", "db.example"},
        {"edtPgDatabase", "vendas"},
        {"edtPgUser", "leitor"},
        {"edtPassword", "s3gr:e@do"}},
       "postgresql://leitor@db.example:5433/vendas",
       "s3gr:e@do"},
      {kPostgres,
       {{"edtPgHost", "db.example"},
        {"edtPgDatabase", "vendas"},
        {"edtPgUser", "leitor"},
        {"edtPgRootCert", "/etc/backoffice/ca&co.crt"}},
       "postgresql://leitor@db.example:5433/vendas?sslrootcert=/etc/backoffice/ca%26co.crt",
       ""},
      {kPostgres,
       {{"edtPgHost", "db.example"}, {"edtPgDatabase", "vendas"}, {"edtPgUser", "leitor"}},
       "postgresql://leitor@db.example:5433/vendas?sslmode=disable",
       "",
       3050,
       "disable"},
      {kFirebird,
       {{"edtFbFile", "/dados/vendas.fdb"}, {"edtFbUser", "LEITOR"}},
       "firebird:LEITOR@/dados/vendas.fdb",
       ""},
      {kFirebird,
       {{"edtFbHost", "fb.example"}, {"edtFbFile", "/srv/vendas.fdb"}, {"edtPassword", "x"}},
       "firebird://fb.example/srv/vendas.fdb",
       "x"},
      {kFirebird,
       {{"edtFbHost", "fb.example"}, {"edtFbFile", "/srv/vendas.fdb"}, {"edtPassword", "x"}},
       "firebird://fb.example:3051/srv/vendas.fdb",
       "x",
       3051},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    TConnectionWindow window;
    Choose(window, c.kind);
    // Set for every kind, yet it may show only in PostgreSQL's addresses: the other kinds'
    // expected addresses lack 5433.
    window.findChild<QSpinBox*>("edtPgPort")->setValue(5433);
    window.findChild<QSpinBox*>("edtFbPort")->setValue(c.firebirdPort);
    Set(window, "edtReports", "/dados/relatorios");
    Set(window, "edtBranch", "0002");
    // The case's own fields come after the common ones, so a case could replace the reports or the
    // branch.
    for (const auto& [field, text] : c.fields) Set(window, field, text);
    auto* tlsMode = window.findChild<QComboBox*>("cbbPgTlsMode");
    // The text must match an item exactly: findText gives -1 otherwise, which would leave the
    // combo with nothing selected.
    tlsMode->setCurrentIndex(tlsMode->findText(QString::fromUtf8(c.tlsMode)));
    EXPECT_EQ(window.Problem(), "");
    THostOptions options;
    // A value set beforehand tells a directory written by Apply from one that Apply left alone.
    options.reports = "/given";
    window.Apply(options);
    EXPECT_EQ(options.demo, c.kind == kDemo);
    EXPECT_EQ(options.db, c.db);
    EXPECT_EQ(options.password, c.password);
    EXPECT_EQ(options.branch, "0002");
    // The demonstration brings its own reports.
    EXPECT_EQ(options.reports, c.kind == kDemo ? "/given" : "/dados/relatorios");
    // The demonstration's address is empty, so there is nothing to parse.
    if (c.kind != kDemo) {
      // The database that the address names, without its TLS settings.
      const TDbLocation location = TDbLocation::Parse(options.db);
      EXPECT_EQ(location.Describe(), options.db.substr(0, options.db.find('?')));
    }
  }
}

TEST_F(ConnectionWindow, WhatIsMissingOrCannotGoInAnAddressKeepsTheWindowOpenSayingSo) {
  struct Case {
    int kind;
    std::vector<std::pair<const char*, const char*>> fields;
    const char* problem;
  };
  // Each case expects the first problem found. An empty host is reported although the database and
  // user are missing too, and the cases that leave edtPgHost alone get past it, so that field
  // starts out filled. The reports directory is emptied explicitly for the same reason: a first
  // start offers one.
  const Case cases[] = {
      {kSqlite, {}, "Informe o arquivo SQLite."},
      {kSqlite,
       {{"edtSqliteFile", "a.sqlite"}, {"edtReports", ""}},
       "Informe o diretório de relatórios."},
      {kPostgres, {{"edtPgHost", ""}}, "Informe o servidor PostgreSQL."},
      {kPostgres, {{"edtPgDatabase", "vendas"}}, "Informe o usuário do PostgreSQL."},
      {kPostgres,
       {{"edtPgDatabase", "vendas"}, {"edtPgUser", "eu@outro"}, {"edtReports", "/r"}},
       "O usuário não pode conter @."},
      {kPostgres,
       {{"edtPgDatabase", "a/b"}, {"edtPgUser", "eu"}, {"edtReports", "/r"}},
       "O banco não pode conter /."},
      {kPostgres,
       {{"edtPgDatabase", "a?b"}, {"edtPgUser", "eu"}, {"edtReports", "/r"}},
       "O banco não pode conter ?."},
      {kPostgres,
       {{"edtPgDatabase", "v"},
        {"edtPgUser", "eu"},
        {"edtReports", "/r"},
        {"edtPgRootCert", "/etc/a;b.crt"}},
       "O certificado da autoridade não pode conter ;."},
      {kFirebird,
       {{"edtFbFile", "/v.fdb"}, {"edtFbHost", "h/x"}, {"edtReports", "/r"}},
       "O servidor não pode conter /."},
      {kFirebird, {{"edtReports", "/r"}}, "Informe o arquivo do banco Firebird."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    TConnectionWindow window;
    Choose(window, c.kind);
    for (const auto& [field, text] : c.fields) Set(window, field, text);
    EXPECT_EQ(window.Problem(), c.problem);
    // Has to exist before accept(), so that the message lands in its list.
    MessageCatcher messages;
    window.show();
    window.accept();
    EXPECT_TRUE(window.isVisible());
    // Comparing the whole list also checks that the message came exactly once.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{c.problem}));
  }
}

TEST_F(ConnectionWindow, TheLastConnectionIsOfferedFirstWithoutItsPassword) {
  {
    // The inner scope destroys this window before the next is built, as between two runs of the
    // program.
    TConnectionWindow first;
    // With nothing remembered yet, the window starts on the demonstration.
    EXPECT_EQ(first.findChild<QComboBox*>("cbbKind")->currentIndex(), kDemo);
    Choose(first, kPostgres);
    Set(first, "edtPgHost", "db.example");
    Set(first, "edtPgDatabase", "vendas");
    Set(first, "edtPgUser", "leitor");
    Set(first, "edtPgRootCert", "/etc/backoffice/ca.crt");
    auto* tlsMode = first.findChild<QComboBox*>("cbbPgTlsMode");
    tlsMode->setCurrentIndex(tlsMode->findText("verify-ca"));
    Set(first, "edtPassword", "segredo-que-fica");
    Set(first, "edtReports", "/dados/relatorios");
    Set(first, "edtBranch", "0003");
    // A Firebird file of this computer goes through no port; a server's may be its own.
    auto* firebirdPort = first.findChild<QSpinBox*>("edtFbPort");
    EXPECT_FALSE(firebirdPort->isEnabled());
    Set(first, "edtFbHost", "fb.example");
    EXPECT_TRUE(firebirdPort->isEnabled());
    // Set while PostgreSQL is the chosen kind: the fields of the kinds not chosen are remembered
    // too, as the next window shows.
    firebirdPort->setValue(3051);
    first.Remember();
  }
  TConnectionWindow next;
  EXPECT_EQ(next.findChild<QComboBox*>("cbbKind")->currentIndex(), kPostgres);
  EXPECT_EQ(Get(next, "edtPgHost"), "db.example");
  EXPECT_EQ(Get(next, "edtPgDatabase"), "vendas");
  EXPECT_EQ(Get(next, "edtPgUser"), "leitor");
  EXPECT_EQ(Get(next, "edtPgRootCert"), "/etc/backoffice/ca.crt");
  EXPECT_EQ(next.findChild<QComboBox*>("cbbPgTlsMode")->currentText(), "verify-ca");
  EXPECT_EQ(Get(next, "edtReports"), "/dados/relatorios");
  EXPECT_EQ(Get(next, "edtBranch"), "0003");
  EXPECT_EQ(Get(next, "edtPassword"), "");
  EXPECT_EQ(next.findChild<QSpinBox*>("edtFbPort")->value(), 3051);
  // The port is enabled only once a host is given, so the remembered host has to take effect on it
  // as well.
  EXPECT_TRUE(next.findChild<QSpinBox*>("edtFbPort")->isEnabled());
  QFile state(StateFile());
  ASSERT_TRUE(state.open(QIODevice::ReadOnly));
  const QByteArray text = state.readAll();
  // Shows that this is the file the connection was written to; without it, the absence checked
  // next would prove nothing.
  EXPECT_TRUE(text.contains("vendas"));
  EXPECT_FALSE(text.contains("segredo"));
}
TEST_F(ConnectionWindow, TheConnectionOfTheSettingsIsOfferedInPlaceOfTheLastOne) {
  {
    // Remembered first, so that each window below starts from a SQLite connection that Offer has
    // to replace.
    TConnectionWindow last;
    Choose(last, kSqlite);
    Set(last, "edtSqliteFile", "/dados/ultima.sqlite");
    Set(last, "edtReports", "/dados/ultimos");
    last.Remember();
  }
  // Each address read back into the window gives the same address.
  const char* const addresses[] = {
      "sqlite:/dados/vendas.sqlite",
      "postgresql://leitor@db.example:5433/vendas?sslmode=verify-ca&sslrootcert=/etc/ca.crt",
      "postgresql://leitor@db.example:5432/vendas",
      "firebird:sysdba@/dados/vendas.fdb",
      "firebird://sysdba@fb.example:3051/dados/vendas.fdb",
      "firebird://sysdba@fb.example/dados/vendas.fdb",
  };
  for (const char* address : addresses) {
    SCOPED_TRACE(address);
    THostOptions given;
    given.db = address;
    given.reports = "/dados/relatorios";
    given.branch = "0002";
    TConnectionWindow window;
    // Offer fills the fields from the options and Apply builds the address anew from the fields,
    // so an equal string means no part was lost. Port 5432 stays written in a PostgreSQL address,
    // whereas a Firebird address without a port comes back without one.
    window.Offer(given);
    THostOptions chosen;
    window.Apply(chosen);
    EXPECT_EQ(chosen.db, address);
    EXPECT_EQ(chosen.reports, "/dados/relatorios");
    EXPECT_EQ(chosen.branch, "0002");
  }
  // An address that does not read leaves the last connection's database.
  THostOptions unreadable;
  // A scheme that is none of the window's kinds. No reports are given either, so the remembered
  // directory is expected to stand as well.
  unreadable.db = "oracle://x";
  TConnectionWindow window;
  window.Offer(unreadable);
  EXPECT_EQ(Get(window, "edtSqliteFile"), "/dados/ultima.sqlite");
  EXPECT_EQ(Get(window, "edtReports"), "/dados/ultimos");
}

TEST_F(ConnectionWindow, AFirstStartOffersAWritableCopyOfTheShippedReportsMadeOnce) {
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  // Must be set before the window is built, since building it is what makes the copy.
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
  // The window lives only inside the lambda, so the copy is examined after it has gone.
  const QString folder = [] {
    TConnectionWindow first;
    return Get(first, "edtReports");
  }();
  // The added "/" keeps a neighbouring directory whose name merely begins alike from passing.
  ASSERT_TRUE(folder.startsWith(data.path() + "/")) << folder.toStdString();
  QDir reports(folder);
  EXPECT_EQ(reports.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{"Svc471_01_loja.rep", "Svc471_02_caixa.rep", "Svc471_03_cliente.rep",
                         "logo.svg"}));
  for (const QString& name : reports.entryList(QDir::Files)) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(QFileInfo(reports.filePath(name)).isWritable());
    // The definitions whole, and the reports' small logo.
    EXPECT_GT(QFileInfo(reports.filePath(name)).size(), name.endsWith(".rep") ? 1000 : 500);
  }
  // The one entry is the top directory that leads to the reports.
  EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1)
      << "nothing left beside the copy";
  // The person's changes stay: a definition edited, one deleted.
  {
    // The scope closes the file, which flushes the new text before the next window looks at the
    // directory.
    QFile edited(reports.filePath("Svc471_01_loja.rep"));
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write("object rptMeu: TReportDefinition\nend\n");
  }
  // A missing file tells a copy made once from one that fills in whatever is absent: the next
  // window must not bring it back.
  ASSERT_TRUE(reports.remove("Svc471_02_caixa.rep"));
  TConnectionWindow next;
  EXPECT_EQ(Get(next, "edtReports"), folder);
  EXPECT_EQ(reports.entryList(QDir::Files, QDir::Name),
            (QStringList{"Svc471_01_loja.rep", "Svc471_03_cliente.rep", "logo.svg"}));
  QFile edited(reports.filePath("Svc471_01_loja.rep"));
  ASSERT_TRUE(edited.open(QIODevice::ReadOnly));
  EXPECT_EQ(edited.readAll(), "object rptMeu: TReportDefinition\nend\n");
}

// The fields of every kind of database start at one column, the kind's own and the common ones
// included.
TEST_F(ConnectionWindow, EveryFieldStartsAtTheSameColumn) {
  TConnectionWindow window;
  // Needed for the positions and for isVisible(), which is false for every child of a window not
  // shown.
  window.show();
  for (int kind : {kDemo, kSqlite, kPostgres, kFirebird}) {
    SCOPED_TRACE(kind);
    Choose(window, kind);
    // Lets the layout settle after the change of kind, before positions are read.
    QCoreApplication::processEvents();
    // Mapped to the window because the fields may sit in different containers, where their own x()
    // values would not compare.
    const int column = window.findChild<QComboBox*>("cbbKind")->mapTo(&window, QPoint()).x();
    for (const char* name : {"edtSqliteFile", "edtPgHost", "edtPgPort", "edtPgRootCert",
                             "edtFbHost", "edtFbFile", "edtPassword", "edtReports", "edtBranch"}) {
      auto* field = window.findChild<QWidget*>(name);
      ASSERT_NE(field, nullptr) << name;
      // The fields of the kinds not chosen are hidden and have no position worth comparing.
      if (field->isVisible()) {
        EXPECT_EQ(field->mapTo(&window, QPoint()).x(), column) << name;
      }
    }
  }
}
}  // namespace

namespace {
// The Alt letters that the window shows, in its labels and buttons, with how many carry each.
std::map<QChar, int> ShownAltLetters(QWidget& window) {
  std::map<QChar, int> letters;
  auto count = [&](const QWidget* widget, const QString& text) {
    // Only the first & of a text counts, and one at the very end marks no letter. The letter is
    // lowered so that "&A" and "&a" count as the same key.
    const qsizetype amp = text.indexOf('&');
    // isVisibleTo leaves out the widgets of the kinds not chosen, which may use the same letters.
    if (widget->isVisibleTo(&window) && amp >= 0 && amp + 1 < text.size())
      ++letters[text[amp + 1].toLower()];
  };
  for (const QLabel* label : window.findChildren<QLabel*>()) count(label, label->text());
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
    count(button, button->text());
  return letters;
}
}  // namespace

TEST_F(ConnectionWindow, EachAltLetterIsOneAndALabelsLetterGoesToItsField) {
  struct Case {
    int kind;
    Qt::Key letter;
    const char* field;
  };
  // Alt+A leads to a different field in each of three kinds, which works because only one kind's
  // fields show at a time.
  const Case cases[] = {
      {kSqlite, Qt::Key_A, "edtSqliteFile"},   {kSqlite, Qt::Key_R, "edtReports"},
      {kSqlite, Qt::Key_F, "edtBranch"},       {kPostgres, Qt::Key_A, "edtPgRootCert"},
      {kPostgres, Qt::Key_N, "edtPgDatabase"}, {kPostgres, Qt::Key_S, "edtPassword"},
      {kFirebird, Qt::Key_A, "edtFbFile"},     {kFirebird, Qt::Key_R, "edtReports"},
      {kFirebird, Qt::Key_V, "edtFbHost"},     {kDemo, Qt::Key_B, "cbbKind"},
  };
  TConnectionWindow window;
  window.show();
  // Focus and shortcuts need an active window, so the test stops here if the window never becomes
  // one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Choose(window, c.kind);
    for (const auto& [letter, carriers] : ShownAltLetters(window))
      EXPECT_EQ(carriers, 1) << QString(letter).toStdString();
    // Starts each case from the same place, so that focus left by the case before cannot pass for
    // this key's effect.
    window.findChild<QComboBox*>("cbbKind")->setFocus();
    QTest::keyClick(window.focusWidget(), c.letter, Qt::AltModifier);
    ASSERT_NE(window.focusWidget(), nullptr);
    EXPECT_EQ(window.focusWidget()->objectName().toStdString(), c.field);
  }
}

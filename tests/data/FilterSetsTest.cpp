// Saved filter sets on the real screen: saved and loaded on each engine, a period counted from a
// fixed day, a saved code that the database no longer offers, the branch that a session fixes, a
// refused branch, lists that the screen emptied, and names, files and menu entries that do not
// serve.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <fstream>

#include "EngineDatabase.h"
#include "ScreenFixture.h"
#include "app/ScriptRunner.h"
#include "frm/FilterPeriod.h"
#include "frm/FilterSetFile.h"
#include "ger/Session.h"
#include "rtl/Clock.h"
#include "rtl/Exceptions.h"
#include "sample/SampleDatabase.h"

namespace {
// Both arguments after the connection match those in FewerCustomersUrl, so the two databases
// differ by the rows deleted there and by nothing else the tests rely on.
std::string SampleUrl(TTestEngine engine) {
  return MakeEngineDatabase(engine, "filtersets", [](QSqlDatabase& db) {
    sample::MakeSample(db, sample::SampleSize::Tiny, 7);
  });
}

// The same sample where branch 0001 no longer has customer 000003.
std::string FewerCustomersUrl() {
  // The database has a name of its own, "filtersets_fewer", because a load compares the name saved
  // in the set with the session's, and the test needs the two to differ.
  return MakeEngineDatabase(TTestEngine::SQLite, "filtersets_fewer", [](QSqlDatabase& db) {
    sample::MakeSample(db, sample::SampleSize::Tiny, 7);
    QSqlQuery remove(db);
    // A failed statement throws, since a database that still offers the customer would make the
    // later message check fail for a misleading reason. A DELETE that matches no row still counts
    // as success here.
    if (!remove.exec("DELETE FROM CLIENFILIAL WHERE CDFILIAL = '0001' AND CDCLIENTE = '000003'")) {
      throw std::runtime_error(remove.lastError().text().toStdString());
    }
  });
}

// Every filter chosen by hand on branch 0001, the third report with the dates typed.
const char* const kByHand =
    "select cbbReportNames 2\n"
    "click rdbLojaLista\nanswer pick \"01\" \"03\"\nclick btpLoja\n"
    "click rbtListaClie\nanswer pick \"000003\" \"000005\"\nclick btpCliente\n"
    "click rbtListaServico\nanswer pick \"00006\"\nclick btnPesqServico\n"
    "click rbtListaTipoCons\nanswer pick \"05\"\nclick BtnPesqTipoCons\n"
    "click depDataIni\ntype \"01022025\"\nclick depDataFim\ntype \"30062025\"\n";

// What the report receives from those filters.
const char* const kReceivedByHand =
    "expect param P_CDFILIAL \"0001\"\n"
    "expect param P_CDLOJA \"01,03\"\nexpect param P_TCDLOJA \"\"\n"
    "expect param P_TCDCAIXA \"T\"\n"
    "expect param P_CDCLIENTE \"000003,000005\"\nexpect param P_TCDCLIENTE \"\"\n"
    "expect param P_CDSERVFILI \"00006\"\nexpect param P_CDTIPOCONS \"05\"\n"
    "expect param P_DTVENDAINI \"01/02/2025\"\nexpect param P_DTVENDAFIN \"30/06/2025\"\n";

// The answer line comes before the menu line because the menu entry opens a prompt that waits for
// it. Save("Mensal") gives an answer without a period, which keeps the dates as typed; a second
// argument appends period "mês anterior" or the like. The name goes in unescaped, so it must hold
// no quote.
std::string Save(const std::string& name, const std::string& period = "") {
  return "answer filters \"" + name + "\"" + (period.empty() ? "" : " period \"" + period + "\"") +
         "\nmenu \"Filtros > Salvar filtros...\"\n";
}

// Same order as in Save: the answer is in place before the menu entry opens the prompt.
std::string Load(const std::string& name) {
  return "answer filters \"" + name + "\"\nmenu \"Filtros > Carregar filtros...\"\n";
}

TDateTime Day(int year, int month, int day) {
  return TDateTime::EncodeDate(year, month, day);
}

// The tests play scripts on the screen and then look at the JSON file that the screen wrote, or
// write that file first and watch what a load makes of it. The file lies in the test's own
// directory, so a set from one test does not reach the next.
class FilterSets : public ScreenFixture {
 protected:
  // The fixed day belongs to the process and not to the fixture, so it is lifted here. Otherwise a
  // test that fixed 10/01/2027 would leave the tests after it counting from that day.
  void TearDown() override {
    FixToday(TDateTime::Null());
    ScreenFixture::TearDown();
  }
  std::string ConfigFolder() const { return dir_.path().toStdString() + "/XDG_CONFIG_HOME"; }
  // The file is named after the screen, Svc47100, and holds the screen's sets together; a set's
  // own name is data inside it.
  std::string SetsFile() const { return ConfigFolder() + "/backoffice/filters/Svc47100.json"; }
  // The answer to the print prompt is given before the click that opens it. The "expect param"
  // lines that tests append then check what this print handed to the report. A second print in one
  // script takes another file name, as with "loaded.pdf".
  std::string Print(const std::string& file = "out.pdf") const {
    return "answer print pdf \"" + dir_.path().toStdString() + "/" + file + "\"\nclick sbtPrint\n";
  }
  // The host again on another database, or with its branch fixed; the settings folder stays.
  void RestartOn(const std::string& url, bool fixedBranch = false) {
    // The old host is gone before the new one opens, so the two do not share the settings folder
    // at the same time. The branch option is written on each restart, so a call without the second
    // argument frees a branch fixed earlier.
    host_.reset();
    Settle();
    options_.fixedBranch = fixedBranch;
    // A fatal failure returns from this helper alone, which is why callers wrap RestartOn in the
    // same macro.
    ASSERT_NO_FATAL_FAILURE(OpenScreen(url, ""));
  }
  // Replaces whatever the file held. The folder is made first because the stream does not create
  // it, and tests call this before a host has run. The unnamed stream closes at the end of its
  // statement, so the text is on disk when the method returns.
  void WriteSetsFile(const std::string& text) {
    QDir().mkpath(QString::fromStdString(ConfigFolder() + "/backoffice/filters"));
    std::ofstream(SetsFile()) << text;
  }
};

// The parameter comes from WithParamInterface and not from TestWithParam, because FilterSets
// already brings gtest's Test as a base and a second one would make the class ambiguous.
class FilterSetsOnEngine : public FilterSets, public ::testing::WithParamInterface<TTestEngine> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FilterSets::SetUp());
    // The address is handed over as a function, so it is up to OpenScreenOn whether and when the
    // sample is built. GetParam is static, so the lambda needs no capture.
    ASSERT_NO_FATAL_FAILURE(OpenScreenOn(
        GetParam(), [] { return SampleUrl(GetParam()); }, ""));
  }
};

// The same kReceivedByHand lines are checked twice: after the choices made by hand and after the
// load on a reopened screen. A set passes when the report cannot tell the two apart.
TEST_P(FilterSetsOnEngine, ASavedSetLoadsOnAFreshScreenAsTheFiltersChosenByHand) {
  ASSERT_TRUE(Play(kByHand + Save("Mensal") + Print() + kReceivedByHand));

  // Read straight from the file, so a mistake in saving shows here and is not hidden by a matching
  // mistake in loading.
  const std::vector<TFilterSet> sets = ReadFilterSets(SetsFile());
  ASSERT_EQ(sets.size(), 1U);
  const TFilterSet& set = sets.front();
  EXPECT_EQ(set.name, "Mensal");
  // The report is kept by its title and not by its place 2 in the list.
  EXPECT_EQ(set.report, "Consumo por Serviço por Cliente e Tipo de Consumidor");
  EXPECT_EQ(set.database, Session().database.ToUtf8());
  using Fields = std::vector<std::pair<std::string, std::string>>;
  // The comparison includes the order, which is by field name. The dates were typed as 01022025
  // and are stored as the field shows them, 01/02/2025.
  EXPECT_EQ(set.fields, (Fields{{"depDataFim", "30/06/2025"},
                                {"depDataIni", "01/02/2025"},
                                {"edtCdFilial", "0001"}}));
  using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;
  // Again ordered by name, byte by byte: the capital B puts BtnPesqTipoCons before btnPesqServico.
  // Lists are filed under the name of the button that fills them.
  EXPECT_EQ(set.lists, (Lists{{"BtnPesqTipoCons", {"05"}},
                              {"btnPesqServico", {"00006"}},
                              {"btpCliente", {"000003", "000005"}},
                              {"btpLoja", {"01", "03"}}}));
  // The answer named no period, so the dates stand as plain fields and a later load brings the
  // same days back.
  EXPECT_TRUE(set.period.empty());

  // A new screen starts at all for every filter and on the first report; another customer chosen
  // by hand gives way to the saved ones.
  ASSERT_TRUE(
      Play("close frmConsumoServ\nopen Pkg_Svc47100\n"
           "expect cbbReportNames.ItemIndex \"0\"\nexpect rbtTodosClie.Checked \"true\"\n"
           "click rbtListaClie\nanswer pick \"000001\"\nclick btpCliente\n" +
           Load("Mensal") +
           "expect cbbReportNames.ItemIndex \"2\"\nexpect rdbLojaLista.Checked \"true\"\n"
           "expect rbtTodosCaixa.Checked \"true\"\nexpect edtNmFilial.Text \"" +
           CurrentBranchName().ToUtf8() + "\"\n" + Print("loaded.pdf") + kReceivedByHand));
}

INSTANTIATE_TEST_SUITE_P(Engines, FilterSetsOnEngine,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL),
                         [](const ::testing::TestParamInfo<TTestEngine>& engine) {
                           // gtest builds the test's name from this text, which must therefore be
                           // unique in the suite and made of letters, digits and underscores.
                           return std::string(TestEngineName(engine.param));
                         });

// The counting is a plain function of a period's name and a day, so it is checked without a
// screen, a database or the fixed clock.
TEST(RelativePeriods, CountFromTheDayGiven) {
  struct Case {
    const char* period;
    TDateTime today, start, end;
  };
  // The days are chosen at the edges. From 31/03/2024 the month before is 01/02 to 29/02, so the
  // day 31 must not spill over into March; from 10/01/2027 it is December 2026. Seven days include
  // today: 15/03 goes back six days, to 09/03.
  const Case cases[] = {
      {"mês atual", Day(2026, 3, 15), Day(2026, 3, 1), Day(2026, 3, 31)},
      {"mês atual", Day(2024, 2, 29), Day(2024, 2, 1), Day(2024, 2, 29)},
      {"mês anterior", Day(2026, 3, 15), Day(2026, 2, 1), Day(2026, 2, 28)},
      {"mês anterior", Day(2024, 3, 31), Day(2024, 2, 1), Day(2024, 2, 29)},
      {"mês anterior", Day(2027, 1, 10), Day(2026, 12, 1), Day(2026, 12, 31)},
      {"últimos 7 dias", Day(2026, 3, 15), Day(2026, 3, 9), Day(2026, 3, 15)},
      {"últimos 7 dias", Day(2027, 1, 3), Day(2026, 12, 28), Day(2027, 1, 3)},
      {"ano atual", Day(2026, 12, 31), Day(2026, 1, 1), Day(2026, 12, 31)},
  };
  for (const Case& c : cases) {
    // Several cases share a period's name, so the trace adds the day to tell them apart.
    SCOPED_TRACE(std::string(c.period) + " on " + c.today.DateString().ToUtf8());
    const std::optional<TPeriod> period = RelativePeriod(c.period, c.today);
    // Stops before the lines below read an empty optional.
    ASSERT_TRUE(period.has_value());
    EXPECT_EQ(period->start.DateString().ToUtf8(), c.start.DateString().ToUtf8());
    EXPECT_EQ(period->end.DateString().ToUtf8(), c.end.DateString().ToUtf8());
  }
  // An unknown name gives an empty result and no fallback period.
  EXPECT_FALSE(RelativePeriod("semana passada", Day(2026, 3, 15)).has_value());
}

TEST_F(FilterSets, ARelativePeriodIsCountedFromTheDayTheSetIsLoaded) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  // The typed days, 01/02 to 28/02/2026, are just what "mês anterior" means on this day. They
  // differ from what the load must give later, so dates merely copied from the save would be
  // noticed.
  FixToday(Day(2026, 3, 15));
  ASSERT_TRUE(Play("click depDataIni\ntype \"01022026\"\nclick depDataFim\ntype \"28022026\"\n" +
                   Save("Mês passado", "mês anterior")));
  const std::vector<TFilterSet> sets = ReadFilterSets(SetsFile());
  ASSERT_EQ(sets.size(), 1U);
  // The set keeps the period's name and the two fields it fills, in place of dates.
  EXPECT_EQ(sets[0].period, "mês anterior");
  EXPECT_EQ(sets[0].periodStart, "depDataIni");
  EXPECT_EQ(sets[0].periodEnd, "depDataFim");
  // rfind with position 0 returns 0 only for a name that starts with "depData". Neither date may
  // also be stored as a field, or the set would hold two answers for the same control.
  for (const auto& field : sets[0].fields) EXPECT_NE(field.first.rfind("depData", 0), 0U);

  // Moves the day over a change of year between saving and loading: from 10/01/2027 the month
  // before runs from 01/12 to 31/12/2026.
  FixToday(Day(2027, 1, 10));
  EXPECT_TRUE(Play(Load("Mês passado") + "expect depDataIni.EditText \"01/12/2026\"\n"
                                         "expect depDataFim.EditText \"31/12/2026\"\n"));
}

// The prompt is modal, so the trigger below does not return while it is open. A timer that fires
// inside the prompt's own event loop walks the rows, notes the details and cancels.
TEST_F(FilterSets, TheLoadPromptShowsThePeriodOfEverySetFixedOrRelative) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  FixToday(Day(2026, 3, 15));
  ASSERT_TRUE(Play("click depDataIni\ntype \"01022026\"\nclick depDataFim\ntype \"28022026\"\n" +
                   Save("Fixos") + Save("Mês passado", "mês anterior")));
  FixToday(Day(2027, 1, 10));
  // What the prompt shows for each set as the person moves onto it; then it is cancelled.
  std::vector<std::string> shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* prompt = QApplication::activeModalWidget();
    // The prompt is not up yet, or another window is in front; the next tick, 20 ms later, looks
    // again.
    if (!prompt || prompt->objectName() != "frmFiltros") return;
    // Stopped before the prompt is touched, so a further tick cannot walk the rows twice and add
    // to the list.
    poll.stop();
    auto* names = prompt->findChild<QListWidget*>("names");
    for (int row = 0; row < names->count(); ++row) {
      // Making the row current refreshes the details label at once, so its text can be read on the
      // next line.
      names->setCurrentRow(row);
      shown.push_back(prompt->findChild<QLabel*>("details")->text().toStdString());
    }
    // Ends the prompt's event loop, which lets load->trigger() return. Nothing is loaded.
    static_cast<QDialog*>(prompt)->reject();
  });
  poll.start(20);
  QAction* load = nullptr;
  // The action may belong to one of several top-level windows; the first window that has it
  // serves.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!load) load = window->findChild<QAction*>("actCarregarFiltros");
  }
  ASSERT_NE(load, nullptr);
  load->trigger();
  // Also catches a prompt that showed a different number of sets, before the two entries are read.
  ASSERT_EQ(shown.size(), 2U);
  // The fixed set shows the days as saved, although the clock has moved on by then. The relative
  // one, below, is counted anew from 10/01/2027 and shows December 2026.
  EXPECT_NE(shown[0].find("\nPeríodo: Datas fixas (01/02/2026 a 28/02/2026)"), std::string::npos)
      << shown[0];
  EXPECT_NE(shown[1].find("\nPeríodo: Mês anterior (01/12/2026 a 31/12/2026)"), std::string::npos)
      << shown[1];
}

TEST_F(FilterSets, ASetLoadedOnAnotherDatabaseSaysWhichSavedCodeItNoLongerOffers) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  ASSERT_TRUE(
      Play("click rbtListaClie\nanswer pick \"000003\" \"000005\" \"000007\"\n"
           "click btpCliente\n" +
           Save("Clientes")));
  // Copied now, because the session changes with the restart and the message must name the
  // database of the saving.
  const std::string savedOn = Session().database.ToUtf8();
  ASSERT_NO_FATAL_FAILURE(RestartOn(FewerCustomersUrl()));
  const std::string loadedOn = Session().database.ToUtf8();
  // The message carries the "salvos no banco" part because the databases differ; on the same
  // database, as in the next test, it is left out.
  ASSERT_NE(savedOn, loadedOn);
  // Losing 000003 does not end the load: the other two codes stay chosen, and the print proves
  // that the report receives just 000005 and 000007.
  EXPECT_TRUE(Play(Load("Clientes") +
                   "expect message \"Os filtros \\\"Clientes\\\" foram carregados com diferenças "
                   "(salvos no banco " +
                   savedOn + "; este é " + loadedOn +
                   "). Cliente por Filial: o código 000003 não está mais na lista e foi "
                   "retirado.\"\n" +
                   "click depDataIni\ntype \"01012025\"\nclick depDataFim\ntype \"31122026\"\n" +
                   Print() + "expect param P_CDCLIENTE \"000005,000007\"\n"));
}

// End, Backspace and "2" turn 0001 into 0002, and Tab leaves the field so that the screen takes
// the branch. Of the two customers picked there, 000008 also belongs to branch 0001 and 000004
// does not, so a load under the fixed branch must drop one and keep the other.
TEST_F(FilterSets, TheBranchThatTheSessionFixesStaysAndTheListsFollowIt) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  ASSERT_TRUE(
      Play("click edtCdFilial\nkey End\nkey Backspace\ntype \"2\"\nkey Tab\n"
           "click rbtListaClie\nanswer pick \"000004\" \"000008\"\nclick btpCliente\n" +
           Save("Filial 2")));
  ASSERT_NO_FATAL_FAILURE(RestartOn(options_.db, true));
  EXPECT_TRUE(Play(Load("Filial 2") +
                   "expect message \"Os filtros \\\"Filial 2\\\" foram carregados com diferenças. "
                   "Filial: bloqueado nesta sessão; ficou \\\"0001\\\" em vez de \\\"0002\\\". "
                   "Cliente por Filial: o código 000004 não está mais na lista e foi "
                   "retirado.\"\n"
                   "expect edtCdFilial.Text \"0001\"\n"));
  // Saved where the branch is fixed, the set holds no branch.
  ASSERT_TRUE(Play(Save("Fixa")));
  // The new set is added after the one already in the file, so "Fixa" is the second.
  const std::vector<TFilterSet> sets = ReadFilterSets(SetsFile());
  ASSERT_EQ(sets.size(), 2U);
  EXPECT_EQ(sets[1].name, "Fixa");
  for (const auto& field : sets[1].fields) EXPECT_NE(field.first, "edtCdFilial");
}

// The branch decides what the lists may offer, so its refusal stops the load: the customer radio
// and list of the same set are not applied, and the focus stays on the branch. The screen's own
// message comes first, then the summary that quotes it.
TEST_F(FilterSets, ABranchTheScreenRefusesEndsTheLoadingThere) {
  WriteSetsFile(R"({"sets": [{"name": "Velha", "fields": {"edtCdFilial": "0009"},
    "radios": ["rbtListaClie"], "lists": {"btpCliente": ["000001"]}}]})");
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  EXPECT_TRUE(Play(Load("Velha") +
                   "expect message \"Filial não cadastrada.\"\n"
                   "expect message \"Os filtros \\\"Velha\\\" foram carregados com diferenças. "
                   "Filial: \\\"0009\\\" não foi aceito (Filial não cadastrada.); os filtros "
                   "seguintes não foram carregados.\"\n"
                   "expect rbtTodosClie.Checked \"true\"\nexpect focus edtCdFilial\n"));
}

// Records, each time a message shows, whether the main window draws then.
class DrawnAtMessages : public QObject {
 public:
  // Installed on the application because the message boxes do not exist yet and cannot be watched
  // one by one. The destructor takes the filter off again.
  explicit DrawnAtMessages(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
  ~DrawnAtMessages() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
      drawn.push_back(window_.updatesEnabled());
    // Lets the event go on to its receiver; the filter just watches.
    return false;
  }
  std::vector<bool> drawn;

 private:
  // Held by reference, so the window must outlive the watcher. In the test the watcher is a local,
  // gone before the fixture closes the window.
  QWidget& window_;
};

TEST_F(FilterSets, TheWindowDrawsFromTheFirstMessageOfALoadAndAfterEveryLoad) {
  WriteSetsFile(R"({"sets": [{"name": "Velha", "fields": {"edtCdFilial": "0009"}},
    {"name": "Boa", "fields": {"edtCdFilial": "0001"}, "radios": ["rbtListaClie"],
     "lists": {"btpCliente": ["000001"]}}]})");
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  // Created after the screen is open, when there is a window to refer to, and before the load
  // whose messages it records.
  const DrawnAtMessages watch(Window());
  EXPECT_TRUE(Play(Load("Velha") +
                   "expect message \"Filial não cadastrada.\"\n"
                   "expect message \"Os filtros \\\"Velha\\\" foram carregados com diferenças. "
                   "Filial: \\\"0009\\\" não foi aceito (Filial não cadastrada.); os filtros "
                   "seguintes não foram carregados.\"\n"));
  // One entry per message, the refusal and the summary. The comparison thus checks both that two
  // were shown and that the window was drawing at each.
  EXPECT_EQ(watch.drawn, (std::vector<bool>{true, true}));
  EXPECT_TRUE(Window().updatesEnabled());
  EXPECT_TRUE(Play("key Escape\n" + Load("Boa") + "expect rbtListaClie.Checked \"true\"\n"));
  // This load shows no message, so drawing has to come back at its end and not by way of one.
  EXPECT_TRUE(Window().updatesEnabled());
}

// The set is saved and the screen reopened first, so what the report receives can come from the
// load alone. Four Backspaces clear the four digits of the branch, and 9999 is left in the field
// that still has the focus when the load starts.
TEST_F(FilterSets, ASetLoadsWholeOverABranchTheScreenWouldRefuseWhereTheFocusIs) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  ASSERT_TRUE(Play(kByHand + Save("Mensal")));
  // A code that no branch has, typed and not yet left: leaving it as it is would be refused.
  EXPECT_TRUE(
      Play("close frmConsumoServ\nopen Pkg_Svc47100\n"
           "click edtCdFilial\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\n"
           "key Backspace\ntype \"9999\"\n" +
           Load("Mensal") + "expect cbbReportNames.ItemIndex \"2\"\n" + Print() + kReceivedByHand));
}

// One unknown name of each kind: a field, a radio and a list. Unlike a refused branch, they do not
// end the load; the known radio is still set, and one message gathers the three names.
TEST_F(FilterSets, NamesTheScreenDoesNotHaveAreLeftOutAndSaid) {
  WriteSetsFile(R"({"sets": [{"name": "Outra versão", "fields": {"edtVelho": "1"},
    "radios": ["rbtListaClie", "rbtVelho"], "lists": {"btpVelho": ["01"]}}]})");
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  EXPECT_TRUE(Play(Load("Outra versão") +
                   "expect message \"Os filtros \\\"Outra versão\\\" foram carregados com "
                   "diferenças. Esta tela não tem edtVelho, rbtVelho e btpVelho; ficaram de "
                   "fora.\"\n"
                   "expect rbtListaClie.Checked \"true\"\n"));
}

TEST_F(FilterSets, ASavedNameIsReplacedOnlyAfterTheQuestionAndANameIsNeverAPath) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  // The second save finds the name taken and brings the question; the changed list then tells
  // which version the file kept. The blank name is refused and must add no set.
  ASSERT_TRUE(Play("click rbtListaClie\nanswer pick \"000001\"\nclick btpCliente\n" +
                   Save("../../Mensal") + "answer pick \"000009\"\nclick btpCliente\n" +
                   Save("../../Mensal") +
                   "expect message \"Já há filtros salvos com o nome \\\"../../Mensal\\\". "
                   "Substituir?\"\n" +
                   Save("   ") + "expect message \"O nome dos filtros está vazio.\"\n"));
  const std::vector<TFilterSet> sets = ReadFilterSets(SetsFile());
  ASSERT_EQ(sets.size(), 1U);
  // 000009 was picked between the two saves, so finding it alone shows that the later set took the
  // place of the earlier one.
  EXPECT_EQ(
      sets[0].lists,
      (std::vector<std::pair<std::string, std::vector<std::string>>>{{"btpCliente", {"000009"}}}));
  // Taken as a path from the filters folder, "../../Mensal" would lead up to the settings folder,
  // still inside dir_, so this walk would find a stray file.
  std::vector<std::string> files;
  QDirIterator walk(dir_.path(), QDir::Files, QDirIterator::Subdirectories);
  while (walk.hasNext())
    files.push_back(QDir(dir_.path()).relativeFilePath(walk.next()).toStdString());
  // The iterator promises no order, and the comparison below needs one.
  std::sort(files.begin(), files.end());
  // Besides the reports and the windows' places, the one file of the screen's sets and the file
  // that its writers lock.
  files.erase(std::remove_if(files.begin(), files.end(),
                             [](const std::string& f) {
                               return f.rfind("reports/", 0) == 0 ||
                                      f == "XDG_CONFIG_HOME/backoffice/state.ini";
                             }),
              files.end());
  EXPECT_EQ(files,
            (std::vector<std::string>{"XDG_CONFIG_HOME/backoffice/filters/Svc47100.json",
                                      "XDG_CONFIG_HOME/backoffice/filters/Svc47100.json.lock"}));
}

// The codes chosen on a screen live on in its package after the screen closes. The first save
// happens on a reopened screen, the second after the package was unloaded; the steps on the screen
// are otherwise the same.
TEST_F(FilterSets, ASelectionThatOutlivesItsScreenIsSavedUntilThePackageUnloads) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  // A screen opened again brings the earlier customers back with the list radio, no search.
  ASSERT_TRUE(
      Play("click rbtListaClie\nanswer pick \"000005\"\nclick btpCliente\n"
           "close frmConsumoServ\nopen Pkg_Svc47100\nclick rbtListaClie\n" +
           Save("Reaberta") +
           "close frmConsumoServ\nunload Pkg_Svc47100\nopen Pkg_Svc47100\n"
           "click rbtListaClie\n" +
           Save("Descarregada")));
  const std::vector<TFilterSet> sets = ReadFilterSets(SetsFile());
  ASSERT_EQ(sets.size(), 2U);
  using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;
  EXPECT_EQ(sets[0].lists, (Lists{{"btpCliente", {"000005"}}}));
  // After the unload there is no entry for the button at all, which differs from an entry with an
  // empty list, as in the next test.
  EXPECT_EQ(sets[1].lists, Lists{});
}

TEST_F(FilterSets, AListTheScreenEmptiedIsSavedEmptyAndLoadsEmpty) {
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  // The stores' Lista chosen again empties their list; a customer search empties the types.
  ASSERT_TRUE(
      Play("select cbbReportNames 2\n"
           "click rdbLojaLista\nanswer pick \"01\" \"03\"\nclick btpLoja\n"
           "click rdbLojaTodos\nclick rdbLojaLista\n"
           "click rbtListaClie\nanswer pick \"000003\" \"000005\"\nclick btpCliente\n"
           "click rbtListaTipoCons\nanswer pick \"05\"\nclick BtnPesqTipoCons\n"
           "answer pick \"000003\" \"000005\"\nclick btpCliente\n"
           "click depDataIni\ntype \"01022025\"\nclick depDataFim\ntype \"30062025\"\n" +
           Save("Esvaziadas")));
  const std::vector<TFilterSet> sets = ReadFilterSets(SetsFile());
  ASSERT_EQ(sets.size(), 1U);
  using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;
  // An emptied list keeps its entry with no codes. That is what makes a load clear the screen's
  // list; without the entry the load would have nothing to say about it.
  EXPECT_EQ(
      sets[0].lists,
      (Lists{{"BtnPesqTipoCons", {}}, {"btpCliente", {"000003", "000005"}}, {"btpLoja", {}}}));

  // Loaded over lists that the screen holds, the set empties them, and each action refuses the
  // empty list as on the screen.
  EXPECT_TRUE(
      Play("answer pick \"02\"\nclick btpLoja\n"
           "answer pick \"01\"\nclick BtnPesqTipoCons\n" +
           Load("Esvaziadas") +
           "click sbtPrint\nexpect message \"Loja deve ser informada.\"\n"
           "answer pick \"02\"\nclick btpLoja\n"
           "click sbtPrint\nexpect message \"Tipo de consumidor deve ser informado.\"\n"));
}

// An empty answer means that the name serves.
TEST(FilterSetNames, ThoseThatCannotNameASetSayWhy) {
  // Path-like names pass because a name is stored as text in the screen's file. Blanks alone count
  // as empty, not as a name that starts with a space. The limit takes in 60 characters and refuses
  // 61.
  const std::pair<std::string, std::string> cases[] = {
      {"Clientes do mês", ""},
      {"../../etc/passwd", ""},
      {"", "o nome dos filtros está vazio"},
      {"   ", "o nome dos filtros está vazio"},
      {" Mensal", "o nome dos filtros começa ou termina com espaço"},
      {"Men\tsal", "o nome dos filtros tem um caractere de controle"},
      {std::string(60, 'x'), ""},
      {std::string(61, 'x'), "o nome dos filtros tem 61 caracteres, mais que 60"},
  };
  for (const auto& [name, fault] : cases) EXPECT_EQ(FilterSetNameFault(name), fault) << name;
}

TEST_F(FilterSets, AFileThatDoesNotReadIsRefusedNamingItAndIsNotWrittenOver) {
  // Well-formed JSON whose name is a number, so the refusal comes from checking the contents; the
  // second half of the test covers text that is not JSON.
  const std::string broken = R"({"sets": [{"name": 5}]})";
  WriteSetsFile(broken);
  ASSERT_NO_FATAL_FAILURE(OpenScreen(options_.db, ""));
  // The quotes carry a backslash for the script, where the text stands inside quotes of its own.
  const std::string refusal = "O arquivo de filtros " + SetsFile() +
                              " não pôde ser lido: conjunto 1: \\\"name\\\" não é um texto.";
  // Saving is refused as well, since writing would lose what the unreadable file holds. No answer
  // is given in the script, as neither entry gets as far as its prompt.
  EXPECT_TRUE(Play("menu \"Filtros > Carregar filtros...\"\nexpect message \"" + refusal + "\"\n" +
                   "menu \"Filtros > Salvar filtros...\"\nexpect message \"" + refusal + "\"\n"));
  std::ifstream in(SetsFile());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken);

  WriteSetsFile("{\"sets\": [\n  {\"name\": \"a\"},\n  {\"name\": \n");
  try {
    ReadFilterSets(SetsFile());
    FAIL() << "the file was read";
  } catch (const EReadError& e) {
    // Only the start is compared; the words after the line number are left open.
    EXPECT_EQ(e.Message().ToUtf8().rfind(
                  "O arquivo de filtros " + SetsFile() + " não pôde ser lido: linha 4: ", 0),
              0U)
        << e.Message().ToUtf8();
  }
}

TEST_F(FilterSets, APeriodThatLacksAPartOrHasAnUnknownKeyIsRefusedNamingItsSet) {
  // The misspelt key is reported ahead of the missing "relative" that it causes, so the message
  // points at the typing mistake. An empty "relative" counts as missing.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"start": "depDataIni", "end": "depDataFim"})", "\"period\": falta \"relative\""},
      {R"({"relativ": "mês atual", "start": "depDataIni", "end": "depDataFim"})",
       "\"period\": a chave \"relativ\" não é conhecida"},
      {R"({"relative": "", "start": "depDataIni", "end": "depDataFim"})",
       "\"period\": falta \"relative\""},
      {R"({"relative": "mês atual", "start": "depDataIni"})", "\"period\": falta \"end\""},
      {R"({"relative": "mês atual", "end": "depDataFim"})", "\"period\": falta \"start\""},
      {R"({"relative": 3, "start": "depDataIni", "end": "depDataFim"})",
       "\"period\": \"relative\" não é um texto"},
  };
  for (const auto& [period, fault] : cases) {
    SCOPED_TRACE(period);
    // The period is pasted into an otherwise valid set named Mensal, so the fault can lie in the
    // period alone.
    WriteSetsFile(std::string(R"({"sets": [{"name": "Mensal", "period": )") + period + "}]}");
    try {
      ReadFilterSets(SetsFile());
      // Does not return from the test as FAIL would, so the remaining cases still run.
      ADD_FAILURE() << "the file was read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message().ToUtf8(), "O arquivo de filtros " + SetsFile() +
                                          " não pôde ser lido: conjunto \"Mensal\": " + fault +
                                          ".");
    }
  }
  // The same set with a whole period is read, which shows that the refusals above were about the
  // faults and not about the surrounding text.
  WriteSetsFile(
      R"({"sets": [{"name": "Mensal", "period": {"relative": "mês atual", "start": "depDataIni",
      "end": "depDataFim"}}]})");
  const std::vector<TFilterSet> sets = ReadFilterSets(SetsFile());
  ASSERT_EQ(sets.size(), 1U);
  EXPECT_EQ(sets[0].period, "mês atual");
  EXPECT_EQ(sets[0].periodStart, "depDataIni");
  EXPECT_EQ(sets[0].periodEnd, "depDataFim");
}

TEST_F(FilterSets, TheMenuActsOnTheActiveReportScreenAndTheScreenOffersItToo) {
  // Starts the host without opening a screen. The scripts that follow are meant to fail, and their
  // messages are compared because they must tell the script's writer what was expected and what
  // was found.
  ASSERT_NO_FATAL_FAILURE(StartHost());
  // The session window is the active child: no report screen to act on.
  const ::testing::AssertionResult disabled = Play("menu \"Filtros > Salvar filtros...\"\n");
  ASSERT_FALSE(disabled);
  EXPECT_NE(std::string(disabled.message())
                .find("expected: Filtros > Salvar filtros... enabled\n  found: it is disabled"),
            std::string::npos)
      << disabled.message();
  const ::testing::AssertionResult missing = Play("menu \"Filtros > Apagar filtros...\"\n");
  EXPECT_NE(std::string(missing.message())
                .find("expected: a menu entry \"Apagar filtros...\" in Filtros\n  found: only "
                      "\"Salvar filtros...\", \"Carregar filtros...\""),
            std::string::npos)
      << missing.message();
  // Any entry of the main window's menus, by its captions.
  EXPECT_TRUE(Play("menu \"Janela > Em cascata\"\n"));
  const ::testing::AssertionResult alone = Play("menu \"Ajuda\"\n");
  EXPECT_NE(std::string(alone.message()).find("expected: a menu entry as \"MENU > ENTRY\""),
            std::string::npos)
      << alone.message();
  // The word period without a value after it does not match the form, so the line is refused as a
  // whole.
  const ::testing::AssertionResult form = Play("answer filters \"a\" period\n");
  EXPECT_NE(std::string(form.message()).find("expected: answer filters \"NAME\""),
            std::string::npos)
      << form.message();

  // Now a report screen is active, so the entry that was out of reach above runs. With no file
  // yet, loading says so in a message instead of opening an empty prompt.
  ASSERT_TRUE(
      Play("open Pkg_Svc47100\nmenu \"Filtros > Carregar filtros...\"\n"
           "expect message \"Não há filtros salvos para a tela Svc47100.\"\n"));
  QAction* entry = nullptr;
  // Looked up among the form's own actions, so the main window's entry of the same purpose cannot
  // be taken for it.
  for (QAction* action : ScreenForm()->Widget()->actions()) {
    if (action->objectName() == "actSalvarFiltros") entry = action;
  }
  ASSERT_NE(entry, nullptr) << "the screen's context menu has no Salvar filtros...";
  EXPECT_EQ(entry->text().toStdString(), "Salvar filtros...");
  // This runner lives to the end of the test, so the answer it was given is still waiting when the
  // entry is triggered outside a script.
  TScriptRunner runner(Window());
  std::ostringstream report;
  ASSERT_EQ(runner.RunText("answer filters \"Do menu da tela\"\n", "script", report), 0);
  // Goes through the action itself and not a "menu" line, since those lines reach the main
  // window's menus.
  entry->trigger();
  Settle();
  ASSERT_EQ(ReadFilterSets(SetsFile()).size(), 1U);
  EXPECT_EQ(ReadFilterSets(SetsFile())[0].name, "Do menu da tela");
}
}  // namespace

// The screen's entry and life: one screen at a time, what its activations take from the host,
// and what closing, unloading and a failed creation leave.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

#include "HostFixture.h"
#include "ger/Session.h"
#include "lib/DataModule.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/Resources.h"
#include "vcl/StdCtrls.h"

namespace {
// Does not start the host by itself, unlike a fixture that opens the screen in SetUp: some tests
// change options_ first, and StartHost has to come after that.
class Lifecycle : public HostFixture {
 protected:
  // Works on the host's database through a connection of its own, which may write.
  void OnDatabase(const std::function<void(QSqlDatabase&)>& work) {
    {
      // The name keeps this connection apart from the host's own. The inner block ends the life of
      // db before removeDatabase is called, because Qt requires that no object still uses a
      // connection when it is removed.
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "lifecycle-check");
      // The file's path begins after the first seven characters of the option.
      db.setDatabaseName(QString::fromStdString(options_.db.substr(7)));
      // If the database does not open, the work is left out and nothing is reported here; a caller
      // notices by the missing result.
      if (db.open()) work(db);
      db.close();
    }
    // Frees the name, so that the next call can add the connection again. Queries made by the work
    // have to end inside it for the same reason.
    QSqlDatabase::removeDatabase("lifecycle-check");
  }
  // The branch's name as the database holds it, read here without the host.
  std::string BranchName(const std::string& code) {
    // Stays empty when the database does not open, the query fails or no branch has the code.
    std::string name;
    OnDatabase([&](QSqlDatabase& db) {
      QSqlQuery query(db);
      query.prepare("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = ?");
      query.addBindValue(QString::fromStdString(code));
      if (query.exec() && query.next()) name = query.value(0).toString().toStdString();
    });
    return name;
  }
  void RenameBranch(const std::string& code, const std::string& name) {
    OnDatabase([&](QSqlDatabase& db) {
      QSqlQuery query(db);
      query.prepare("UPDATE FILIAL SET NMFILIAL = ? WHERE CDFILIAL = ?");
      query.addBindValue(QString::fromStdString(name));
      query.addBindValue(QString::fromStdString(code));
      // A fatal assertion inside the lambda leaves only the lambda; the test is marked as failed
      // but goes on.
      ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    });
  }
};

// The code is edited from 0001 to 0002 between the two calls. A second call that took the host's
// branch again would put 0001 back, so the 0002 that is still there proves the reading was left
// out.
TEST_F(Lifecycle, TwoCallsCreateOneScreenAndTheSecondDoesNotReadTheBranchAgain) {
  StartHost();
  ASSERT_TRUE(
      Play("open Pkg_Svc47100\n"
           "expect edtCdFilial.Text \"0001\"\n"
           "click edtCdFilial\n"
           "key End\n"
           "key Backspace\n"
           "type \"2\"\n"
           "activate frmSessao\n"));
  TForm* first = ScreenForm();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(
      Play("open Pkg_Svc47100\n"
           "expect focus frmConsumoServ.edtCdFilial\n"
           "expect frmConsumoServ.edtCdFilial.Text \"0002\"\n"
           "expect cursor \"0\"\n"));
  EXPECT_EQ(ScreenForm(), first);
  EXPECT_EQ(Screen->ActiveForm(), first);
  int screens = 0;
  // Adds 1 for a form of the screen's class. The equal pointers above would not reveal a second
  // screen created beside the first.
  for (TForm* form : Screen->Forms()) screens += form->ClassName() == AnsiString("TfrmConsumoServ");
  EXPECT_EQ(screens, 1);
}

TEST_F(Lifecycle, TheFirstActivationWritesTheHostsBranchCodeAndThenItsName) {
  StartHost();
  const std::string name = BranchName("0001");
  // An empty name would match an empty field and the script below would prove nothing.
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(
      Play("open Pkg_Svc47100\n"
           "expect edtCdFilial.Text \"0001\"\n"
           "expect edtNmFilial.Text \"" +
           name +
           "\"\n"
           "expect edtCdFilial.Enabled \"true\"\n"
           "expect btpFilial.Enabled \"true\"\n"
           "expect focus edtCdFilial\n"));
}

TEST_F(Lifecycle, TheBranchsNameIsReadOncePerBranchCodeAndConnection) {
  StartHost();
  // Read before the renaming, so that the old name is at hand to compare with.
  const std::string started = BranchName("0001");
  RenameBranch("0001", "Filial Renomeada");
  // The session read the name as it started; a new screen writes that one.
  ASSERT_TRUE(Play("open Pkg_Svc47100\nexpect edtNmFilial.Text \"" + started +
                   "\"\nclose frmConsumoServ\n"));
  // A connection opened again reads it afresh.
  dtmDBGeral->Connect(TDbLocation::Parse(options_.db), "");
  ASSERT_TRUE(Play(
      "open Pkg_Svc47100\nexpect edtNmFilial.Text \"Filial Renomeada\"\nclose frmConsumoServ\n"));
  // So does another branch.
  Session().branch = "0002";
  EXPECT_TRUE(Play("open Pkg_Svc47100\nexpect edtNmFilial.Text \"" + BranchName("0002") + "\"\n"));
}

TEST_F(Lifecycle, AFixedBranchLocksTheCodeFieldAndItsSearchAndPutsTheFocusOnAllStores) {
  // The options are read when the host starts, so both are set before StartHost.
  options_.fixedBranch = true;
  options_.branch = "0002";
  StartHost();
  EXPECT_TRUE(
      Play("open Pkg_Svc47100\n"
           "expect edtCdFilial.Text \"0002\"\n"
           "expect edtNmFilial.Text \"" +
           BranchName("0002") +
           "\"\n"
           "expect edtCdFilial.Enabled \"false\"\n"
           "expect btpFilial.Enabled \"false\"\n"
           "expect focus rdbLojaTodos\n"));
}

TEST_F(Lifecycle, EveryActivationMovesTheFocusBackAndAppliesTheReportChoiceAgain) {
  StartHost();
  // Leaves the focus on a field other than the first and goes to another form, so that coming back
  // has something to undo.
  ASSERT_TRUE(
      Play("open Pkg_Svc47100\n"
           "click depDataFim\n"
           "expect focus depDataFim\n"
           "activate frmSessao\n"));
  // A report chosen from code runs no change event; only the activation applies it.
  auto* reports = dynamic_cast<TComboBox*>(ScreenComponent("cbbReportNames"));
  ASSERT_NE(reports, nullptr);
  // Item 2 is the report that uses the service and consumer type groups. Before the activation
  // grbServico is still disabled, which shows that the choice alone had no effect; afterwards both
  // groups are enabled.
  reports->SetItemIndex(2);
  EXPECT_TRUE(
      Play("expect frmConsumoServ.grbServico.Enabled \"false\"\n"
           "activate frmConsumoServ\n"
           "expect focus edtCdFilial\n"
           "expect edtCdFilial.Text \"0001\"\n"
           "expect grbServico.Enabled \"true\"\n"
           "expect grbCons.Enabled \"true\"\n"));
}

TEST_F(Lifecycle, ClosingEndsTheScreenAndTheNextCallCreatesANewOne) {
  options_.fixedBranch = true;
  StartHost();
  ASSERT_TRUE(Play("open Pkg_Svc47100\nclose frmConsumoServ\n"));
  // The flag lives in the package, which stays loaded after the screen is closed, so it must be
  // reset by the closing; a true left behind would claim a screen that is gone.
  EXPECT_FALSE(PackageVariable<bool>("boIdCriado"));
  for (TForm* form : Screen->Forms()) EXPECT_NE(form->ClassName(), AnsiString("TfrmConsumoServ"));
  // A screen created again while the package stays loaded takes the host's branch again.
  Session().branch = "0002";
  ASSERT_TRUE(
      Play("open Pkg_Svc47100\n"
           "expect edtCdFilial.Text \"0002\"\n"
           "expect edtCdFilial.Enabled \"false\"\n"
           "expect focus rdbLojaTodos\n"));
  EXPECT_TRUE(PackageVariable<bool>("boIdCriado"));
}

TEST_F(Lifecycle, AfterUnloadingAndLoadingAgainTheFirstActivationTakesTheBranchAgain) {
  StartHost();
  // The screen is still open when the package is unloaded, so the unloading itself has to end it,
  // as the loop over the forms checks.
  ASSERT_TRUE(Play("open Pkg_Svc47100\nunload Pkg_Svc47100\n"));
  EXPECT_FALSE(Loader().IsLoaded(kPackage));
  for (TForm* form : Screen->Forms()) EXPECT_NE(form->ClassName(), AnsiString("TfrmConsumoServ"));
  Session().branch = "0002";
  EXPECT_TRUE(Play("open Pkg_Svc47100\nexpect edtCdFilial.Text \"0002\"\n"));
}

TEST_F(Lifecycle, TheCursorIsTheDefaultAfterEntryWhateverWasInForceBefore) {
  StartHost();
  // A cursor other than the default is set first; without it the check would pass even if the
  // entry never touched the cursor.
  Screen->SetCursor(crArrow);
  EXPECT_TRUE(Play("open Pkg_Svc47100\nexpect cursor \"0\"\n"));
}

TEST_F(Lifecycle, AFailedCreationIsReportedWithItsLineAndLeavesNoScreen) {
  StartHost();
  // Loaded ahead of the open step, so that the package's own definition is already there when the
  // one below takes its place.
  Loader().Load(kPackage);
  // The unknown property stands in the third line, which is the line number the message must give.
  // The size passed on leaves out the closing zero of the literal, since only the text belongs to
  // the definition.
  static const char kBad[] =
      "inherited frmConsumoServ: TfrmConsumoServ\n"
      "  Caption = 'x'\n"
      "  Colour = clRed\n"
      "end\n";
  {
    // The package's own definition, replaced for this test.
    TResourceRegistration bad("TFRMCONSUMOSERV", reinterpret_cast<const unsigned char*>(kBad),
                              sizeof kBad - 1);
    // Set so that the script can show the cursor going back to the default after a failure as
    // well.
    Screen->SetCursor(crArrow);
    EXPECT_TRUE(
        Play("open Pkg_Svc47100\n"
             "expect message \"TFRMCONSUMOSERV, line 3: Unknown property Colour of "
             "TfrmConsumoServ\"\n"
             "expect cursor \"0\"\n"));
    // The flag must not claim a screen whose creation broke off, or a later call would take it for
    // an open one.
    EXPECT_FALSE(PackageVariable<bool>("boIdCriado"));
    for (TForm* form : Screen->Forms()) EXPECT_NE(form->ClassName(), AnsiString("TfrmConsumoServ"));
  }
}

TEST_F(Lifecycle, APackageThatRequiresAHostPackageTheHostLacksIsRefusedBeforeItRuns) {
  StartHost();
  // Clears a value inherited from the environment, so that the variable, if set afterwards, can
  // only come from this attempt to load.
  unsetenv("PKG_NEEDS_MORE_INITIALIZED");
  // Caught by hand instead of with EXPECT_THROW, because the text of the message is compared too.
  try {
    Loader().Load("Pkg_NeedsMore");
    ADD_FAILURE() << "loaded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), AnsiString::FromUtf8("O pacote Pkg_NeedsMore requer o pacote _nope, que "
                                                "este sistema não oferece."));
  }
  EXPECT_FALSE(Loader().IsLoaded("Pkg_NeedsMore"));
  // Still unset, which shows that the refusal came before any code of the package could set it.
  EXPECT_EQ(getenv("PKG_NEEDS_MORE_INITIALIZED"), nullptr);
  EXPECT_THROW(Loader().Load("Pkg_NotThere"), Exception);
}

TEST_F(Lifecycle, AScriptStepThatNamesSomethingUnknownFailsWithItsLine) {
  StartHost();
  // A faulty step and the start of the report expected for it. The cases differ in what is wrong:
  // the control, the property, the key, the step itself, the missing quotes or the index.
  struct Case {
    const char* step;
    const char* report;
  };
  const Case cases[] = {
      {"click edtNowhere", "script:2: click edtNowhere\n  expected: a control named edtNowhere"},
      {"expect edtCdFilial.Colour \"x\"",
       "script:2: expect edtCdFilial.Colour \"x\"\n  expected: a property Colour"},
      {"key PageDown", "script:2: key PageDown\n  expected: a known key"},
      {"wave edtCdFilial", "script:2: wave edtCdFilial\n  expected: a known step"},
      {"expect edtCdFilial.Text 0001",
       "script:2: expect edtCdFilial.Text 0001\n  expected: a quoted value"},
      {"select cbbReportNames 9",
       "script:2: select cbbReportNames 9\n  expected: an item index from 0 to 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // The result is kept instead of being asserted directly, since the failure is what is wanted
    // and its message is examined next.
    const ::testing::AssertionResult result =
        Play(std::string("open Pkg_Svc47100\n") + c.step + "\n");
    EXPECT_FALSE(result);
    // Looks for the text anywhere in the message, so the message may say more than the part given
    // in the case.
    EXPECT_NE(std::string(result.message()).find(c.report), std::string::npos) << result.message();
  }
}
}  // namespace

// The branch filter: its key filter, the fit and look-up when it is left, its search list, and the
// check that searches and reports run before they use it.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include "HostFixture.h"
#include "ger/Session.h"
#include "vcl/StdCtrls.h"

namespace {
const char* const kClearCode =
    "click edtCdFilial\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n";

class BranchFilter : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartHost();
    ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  }
  // The host again with its branch fixed, and the session then on a code that the branch table
  // lacks, as a screen meets it when the branch went away after the start (the start itself
  // refuses such a code).
  void FixBranchAfterTheStart(const char* code) {
    host_.reset();
    options_.fixedBranch = true;
    StartHost();
    Session().branch = code;
  }
};

TEST_F(BranchFilter, OnlyTheCharactersOfACodeCanBeTyped) {
  struct Case {
    const char* typed;
    const char* text;
  };
  const Case cases[] = {
      {"a", ""},    {"\xC3\xA7", ""}, {" ", ""},
      {"-", ""},    {"/", ""},        {"\xC3\xA9", ""},
      {"A", "A"},   {"7", "7"},       {"\xC3\x87", "\xC3\x87"},
      {"Z9", "Z9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_TRUE(Play(std::string(kClearCode) + "type \"" + c.typed +
                     "\"\nexpect edtCdFilial.Text \"" + c.text + "\"\n"));
  }
  EXPECT_TRUE(Play("type \"12\"\nkey Backspace\nexpect edtCdFilial.Text \"Z91\"\n"));
}

TEST_F(BranchFilter, LeavingTheFieldFitsTheCodeAndShowsTheBranchsName) {
  EXPECT_TRUE(Play(std::string(kClearCode) + "type \"2\"\n"
                                             "expect edtNmFilial.Text \"\"\n"
                                             "key Tab\n"
                                             "expect edtCdFilial.Text \"0002\"\n"
                                             "expect edtNmFilial.Text \"Filial Vit\xC3\xB3ria\"\n"
                                             "expect focus rdbLojaTodos\n"
                                             // Erasing one character empties the name at once.
                                             "click edtCdFilial\nkey End\nkey Backspace\n"
                                             "expect edtNmFilial.Text \"\"\n"));
}

TEST_F(BranchFilter, AnUnregisteredBranchIsRefusedAndKeepsTheFocus) {
  EXPECT_TRUE(Play(std::string(kClearCode) + "type \"9\"\n"
                                             "click rdbLojaLista\n"
                                             "expect message \"Filial n\xC3\xA3o cadastrada.\"\n"
                                             "expect focus edtCdFilial\n"
                                             "expect edtCdFilial.Text \"0009\"\n"
                                             "expect edtNmFilial.Text \"\"\n"
                                             "expect rdbLojaLista.Checked \"false\"\n"));
}

TEST_F(BranchFilter, LeavingTheFieldEmptyShowsNothing) {
  EXPECT_TRUE(Play(std::string(kClearCode) + "key Tab\n"
                                             "expect focus rdbLojaTodos\n"
                                             "expect edtNmFilial.Text \"\"\n"));
}

TEST_F(BranchFilter, TheSearchListOffersEveryBranchAndWritesTheCodeThenTheName) {
  EXPECT_TRUE(
      Play("answer search \"0002\"\n"
           "click btpFilial\n"
           "expect offered \"0001\" \"0002\"\n"
           "expect edtCdFilial.Text \"0002\"\n"
           "expect edtNmFilial.Text \"Filial Vit\xC3\xB3ria\"\n"
           "answer search cancel\n"
           "click btpFilial\n"
           "expect edtCdFilial.Text \"0002\"\n"));
}

TEST_F(BranchFilter, SearchesCheckTheBranchAndLookItUpOnlyWhileTheFieldHasTheFocus) {
  // Empty: refused before anything else.
  EXPECT_TRUE(Play(std::string(kClearCode) + "click rbtListaCaixa\n"
                                             "click btnCaixa\n"
                                             "expect message \"Filial deve ser informada.\"\n"
                                             "expect focus edtCdFilial\n"));
  // Typed and not left: the search fits it and looks it up first.
  EXPECT_TRUE(Play(
      "type \"2\"\n"
      "answer pick cancel\n"
      "click btnCaixa\n"
      "expect edtCdFilial.Text \"0002\"\n"
      "expect edtNmFilial.Text \"Filial Vit\xC3\xB3ria\"\n"
      "expect offered \"0002001\" \"0002002\" \"0002003\" \"0002004\" \"0002006\" \"0002007\"\n"));
}

TEST_F(BranchFilter, AHostBranchThatWasNeverLeftIsNotLookedUpAgainBySearches) {
  FixBranchAfterTheStart("2");
  // The fixed branch field never had the focus; the register search takes its text as it is.
  EXPECT_TRUE(
      Play("open Pkg_Svc47100\n"
           "click rbtListaCaixa\n"
           "answer pick cancel\n"
           "click btnCaixa\n"
           "expect edtCdFilial.Text \"2\"\n"
           "expect offered\n"));
}

// Report edit looks up any branch given; the locked field cannot take the focus back, which stays
// where it was.
TEST_F(BranchFilter, AFixedBranchThatIsNotRegisteredIsRefusedWithItsOwnMessageAlone) {
  FixBranchAfterTheStart("9999");
  EXPECT_TRUE(
      Play("open Pkg_Svc47100\n"
           "click sbtReportEdit\n"
           "expect message \"Filial n\xC3\xA3o cadastrada.\"\n"
           "expect focus rdbLojaTodos\n"
           "expect edtCdFilial.Enabled \"false\"\n"
           "expect edtCdFilial.Text \"9999\"\n"));
}

TEST_F(BranchFilter, PastedTextIsLookedUpAsAValueAndNeverRunAsSql) {
  ASSERT_TRUE(Play(kClearCode));
  auto* code = dynamic_cast<TEdit*>(ScreenComponent("edtCdFilial"));
  ASSERT_NE(code, nullptr);
  // Text that arrives whole, as a paste or an input method gives it, passes no key filter.
  QInputMethodEvent arrival;
  arrival.setCommitString("0'--");
  QApplication::sendEvent(code->LineEdit(), &arrival);
  EXPECT_EQ(code->Text(), AnsiString("0'--"));
  EXPECT_TRUE(
      Play("key Tab\n"
           "expect message \"Filial n\xC3\xA3o cadastrada.\"\n"
           "expect edtCdFilial.Text \"0'--\"\n"
           "answer search \"0001\"\n"
           "click btpFilial\n"
           "expect offered \"0001\" \"0002\"\n"));
}
}  // namespace

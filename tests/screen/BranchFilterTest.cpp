// The branch filter: its key filter, typed or pasted, the fit and look-up when it is left, its
// search list, and the check that searches and reports run before they use it.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <functional>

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

// Puts each text on the clipboard (or the selection), pastes it into the emptied branch code the
// given way, and expects what typing it leaves: the characters of a code, at most 4.
void ExpectPastedAsTyped(TEdit& code, QClipboard::Mode mode,
                         const std::function<void(QLineEdit*)>& paste) {
  struct Case {
    const char* pasted;
    const char* text;
  };
  const Case cases[] = {
      {"a1", "1"},
      {" 42", "42"},
      {"4 2", "42"},
      {"0042\n", "0042"},
      {"123456", "1234"},
      {"A b", "A"},
      {"9\xC3\x87", "9\xC3\x87"},
      {"z-\xC3\xA9", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    code.SetText("");
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted), mode);
    paste(code.LineEdit());
    EXPECT_EQ(code.Text().ToUtf8(), c.text);
  }
}

class PastedCode : public BranchFilter {
 protected:
  void SetUp() override {
    BranchFilter::SetUp();
    ASSERT_TRUE(Play("click edtCdFilial\n"));
    code_ = dynamic_cast<TEdit*>(ScreenComponent("edtCdFilial"));
    ASSERT_NE(code_, nullptr);
  }
  TEdit* code_ = nullptr;
};

TEST_F(PastedCode, PassesTheFilterOfTypingFromTheKeys) {
  struct Keys {
    Qt::Key key;
    Qt::KeyboardModifier modifier;
    QString text;  // as the window system gives it with the key
  };
  const Keys ways[] = {{Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16))},
                       {Qt::Key_Insert, Qt::ShiftModifier, QString()}};
  for (const Keys& way : ways) {
    SCOPED_TRACE(QKeySequence(way.key | way.modifier).toString().toStdString());
    ExpectPastedAsTyped(*code_, QClipboard::Clipboard, [&](QLineEdit* line) {
      QTest::sendKeyEvent(QTest::Click, line, way.key, way.text, way.modifier);
    });
  }
}

TEST_F(PastedCode, PassesTheFilterOfTypingFromTheContextMenu) {
  ExpectPastedAsTyped(*code_, QClipboard::Clipboard, [](QLineEdit* line) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, line->rect().center(),
                              line->mapToGlobal(line->rect().center()));
    QApplication::sendEvent(line, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The toolkit's own entry, in the language of the screen: "Colar".
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text().startsWith(QLineEdit::tr("&Paste"))) paste = action;
    }
    ASSERT_NE(paste, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  });
}

// Where the window system has a selection (X11), the middle button pastes it where it clicks; the
// test program runs this case under a virtual X server too.
TEST_F(PastedCode, PassesTheFilterOfTypingFromTheMiddleButton) {
  if (!QApplication::clipboard()->supportsSelection()) {
    GTEST_SKIP() << "this window system has no selection";
  }
  ExpectPastedAsTyped(*code_, QClipboard::Selection, [](QLineEdit* line) {
    QTest::mouseClick(line->window()->windowHandle(), Qt::MiddleButton, {},
                      line->mapTo(line->window(), line->rect().center()));
  });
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
  // Text that arrives whole, as an input method gives it, passes no key filter.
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

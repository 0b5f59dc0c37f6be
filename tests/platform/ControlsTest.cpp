// Controls, focus, dispatch and forms as the screens rely on them, driven by real input events, and
// the names that assistive technology reads for them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTest>

#include "HostFixture.h"
#include "MessageCatcher.h"
#include "rtl/Exceptions.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/KeyShortcuts.h"
#include "vcl/MdiArea.h"
#include "vcl/Resources.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypeInfo.h"

namespace {

// A form whose handlers write down what reaches them.
class TProbeForm : public TForm {
  VCL_DECLARE_CLASS(TProbeForm)
 public:
  explicit TProbeForm(TComponent* owner) : TForm(owner) {}
  // Tells a test that the form is gone by writing through a pointer the test supplies. The bool
  // behind it must outlive the form; while the pointer is null nothing is written.
  ~TProbeForm() override {
    if (destroyed) *destroyed = true;
  }
  // These start null and are filled while the form is built from kProbe. Each name must match an
  // object there and a VCL_FIELD entry in StaticClass.
  TEdit* edtA = nullptr;
  TEdit* edtB = nullptr;
  TGroupBox* grbOptions = nullptr;
  TRadioButton* rdbOne = nullptr;
  TRadioButton* rdbTwo = nullptr;
  TComboBox* cbbChoice = nullptr;
  TSpeedButton* btnGo = nullptr;
  TLabel* lblB = nullptr;

  // The handlers append here in the order they run. Creating the form already adds entries, so
  // most tests clear it just before the action they measure.
  std::vector<std::string> calls;
  bool refuseExit = false;
  TCloseAction closeAction = TCloseAction::caFree;
  // What a click on btnGo does beyond writing "go". Tests replace it freely, and an empty one is
  // skipped.
  std::function<void()> onGo;
  bool* destroyed = nullptr;

  void FormActivate(TObject*) { calls.push_back("activate"); }
  void FormClose(TObject*, TCloseAction& action) { action = closeAction; }
  // The text is logged as UTF-8, so a ç that is one byte in the edit is two bytes in the log.
  void edtAChange(TObject*) { calls.push_back("change " + edtA->Text().ToUtf8()); }
  void edtAEnter(TObject*) { calls.push_back("enter edtA"); }
  // The attempt is logged before it is refused, so refused exits can be counted. SetFocus has to
  // come before Abort, which throws and ends the handler.
  void edtAExit(TObject*) {
    calls.push_back("exit edtA");
    if (refuseExit) {
      edtA->SetFocus();
      Abort();
    }
  }
  // The key is logged as it arrived, before any change: a typed 'a' is logged as 97 although 'A'
  // goes into the edit. The cast keeps codes above 127 positive where char is signed, so 0xE7
  // reads 231 and not -25. Setting the key to 0 drops the character.
  void edtAKeyPress(TObject*, char& key) {
    calls.push_back("key " + std::to_string(static_cast<unsigned char>(key)));
    if (key == 'x') key = 0;
    if (key == 'a') key = 'A';
  }
  void edtBEnter(TObject*) { calls.push_back("enter edtB"); }
  void rdbOneClick(TObject*) { calls.push_back("click rdbOne"); }
  void rdbTwoClick(TObject*) { calls.push_back("click rdbTwo"); }
  void rdbTwoEnter(TObject*) { calls.push_back("enter rdbTwo"); }
  void cbbChoiceChange(TObject*) {
    calls.push_back("choice " + std::to_string(cbbChoice->ItemIndex()));
  }
  void btnGoClick(TObject*) {
    // Logged first, so the click is on record even when onGo throws.
    calls.push_back("go");
    if (onGo) onGo();
  }
};

// The class data is built once, on the first call. A handler that kProbe names, or a field that
// the tests use, has to be registered here under exactly that name.
const TMetaClass& TProbeForm::StaticClass() {
  static const TMetaClass meta("TProbeForm", &TForm::StaticClass(), nullptr, [](TMetaClass& m) {
    VCL_FIELD(m, TProbeForm, edtA);
    VCL_FIELD(m, TProbeForm, edtB);
    VCL_FIELD(m, TProbeForm, grbOptions);
    VCL_FIELD(m, TProbeForm, rdbOne);
    VCL_FIELD(m, TProbeForm, rdbTwo);
    VCL_FIELD(m, TProbeForm, cbbChoice);
    VCL_FIELD(m, TProbeForm, btnGo);
    VCL_FIELD(m, TProbeForm, lblB);
    VCL_HANDLER(m, TProbeForm, FormActivate);
    VCL_HANDLER(m, TProbeForm, FormClose);
    VCL_HANDLER(m, TProbeForm, edtAChange);
    VCL_HANDLER(m, TProbeForm, edtAEnter);
    VCL_HANDLER(m, TProbeForm, edtAExit);
    VCL_HANDLER(m, TProbeForm, edtAKeyPress);
    VCL_HANDLER(m, TProbeForm, edtBEnter);
    VCL_HANDLER(m, TProbeForm, rdbOneClick);
    VCL_HANDLER(m, TProbeForm, rdbTwoClick);
    VCL_HANDLER(m, TProbeForm, rdbTwoEnter);
    VCL_HANDLER(m, TProbeForm, cbbChoiceChange);
    VCL_HANDLER(m, TProbeForm, btnGoClick);
  });
  return meta;
}

// The objects stand in another order than their TabOrder: grbOptions (2) comes before edtB (1),
// and rdbTwo (1) before rdbOne (0). A walk that followed the order of the text would therefore
// fail the Tab test.
const char kProbe[] = R"(object frmProbe: TProbeForm
  Left = 10
  Top = 10
  Width = 400
  Height = 300
  FormStyle = fsMDIChild
  Visible = True
  ActiveControl = edtA
  OnActivate = FormActivate
  OnClose = FormClose
  object edtA: TEdit
    Left = 8
    Top = 8
    Width = 80
    Height = 21
    MaxLength = 4
    TabOrder = 0
    OnChange = edtAChange
    OnEnter = edtAEnter
    OnExit = edtAExit
    OnKeyPress = edtAKeyPress
  end
  object grbOptions: TGroupBox
    Left = 8
    Top = 80
    Width = 200
    Height = 70
    TabOrder = 2
    object rdbTwo: TRadioButton
      Left = 8
      Top = 40
      Width = 80
      Height = 17
      Caption = 'Two'
      TabOrder = 1
      OnClick = rdbTwoClick
      OnEnter = rdbTwoEnter
    end
    object rdbOne: TRadioButton
      Left = 8
      Top = 16
      Width = 80
      Height = 17
      Caption = 'One'
      Checked = True
      TabOrder = 0
      TabStop = True
      OnClick = rdbOneClick
    end
  end
  object edtB: TEdit
    Left = 8
    Top = 40
    Width = 80
    Height = 21
    TabOrder = 1
    OnEnter = edtBEnter
  end
  object cbbChoice: TComboBox
    Left = 220
    Top = 8
    Width = 100
    Height = 21
    Style = csDropDownList
    Items.Strings = (
      'a'
      'b'
      'c')
    TabOrder = 3
    OnChange = cbbChoiceChange
  end
  object btnGo: TSpeedButton
    Left = 100
    Top = 8
    Width = 21
    Height = 21
    Hint = 'Pesquisar'
    OnClick = btnGoClick
  end
  object lblB: TLabel
    Left = 100
    Top = 40
    Caption = '&Nome:'
    FocusControl = edtB
  end
end
)";

// Runs during static initialisation, before any test creates the form. The name is the class name
// in capitals, and the size leaves out the zero that ends the string literal.
const TResourceRegistration kProbeDefinition("TPROBEFORM",
                                             reinterpret_cast<const unsigned char*>(kProbe),
                                             sizeof kProbe - 1);

class Controls : public ::testing::Test {
 protected:
  // The area has to be in the window and known to the application before the form is created,
  // because the form is an MDI child. The window must also be active, or
  // QApplication::focusWidget() would give Type and Key nothing to send to.
  void SetUp() override {
    window.setCentralWidget(area.Widget());
    application.SetMdiArea(&area);
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    form = TForm::Create<TProbeForm>(&application);
    Settle();
  }
  // setCentralWidget gave the window ownership of the area's widget. Taking it back before the
  // members are destroyed keeps the window from deleting it.
  void TearDown() override {
    application.SetMdiArea(nullptr);
    window.takeCentralWidget();
  }
  // The focus is looked up again for each character, so if a handler moves it, the rest of the
  // text goes to the new control. The loop runs over UTF-16 units: a character beyond the first
  // 65536 code points would arrive as two halves.
  void Type(const QString& text) {
    for (QChar c : text) {
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                          Qt::NoModifier);
    }
    Settle();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    Settle();
  }
  // A negative x stands for the centre of the widget. For a windowed control the click goes to the
  // widget that takes its input, which need not be its outer one.
  void Click(TControl* control, QPoint at = QPoint(-1, -1)) {
    QWidget* w = control->Widget();
    if (auto* win = dynamic_cast<TWinControl*>(control)) w = win->FocusWidget();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? w->rect().center() : at);
    Settle();
  }
  // The answer can be the form itself, when none of its controls has the focus.
  TControl* Focused() { return TControl::FromWidget(QApplication::focusWidget()); }

  TApplication application;
  QMainWindow window;
  TMdiArea area;
  // Created with the application as its owner, so the fixture doesn't delete it.
  TProbeForm* form = nullptr;
  MessageCatcher messages;
};

TEST_F(Controls, KeyPressSeesCodePageCharactersAndCanCancelOrReplaceThem) {
  ASSERT_EQ(Focused(), form->edtA);
  form->calls.clear();
  Type(QString::fromUtf8("\xC3\xA7xa"));  // ç, x, a
  // The literal is split because "\xE7A" would be read as one longer hexadecimal escape.
  EXPECT_EQ(form->edtA->Text(), AnsiString("\xE7"
                                           "A"));
  // ç is 0xE7, so 231, and goes in. x (120) is set to 0 by the handler, so no change follows it. a
  // (97) becomes 'A', which gives "çA".
  EXPECT_EQ(form->calls,
            (std::vector<std::string>{"key 231", "change ç", "key 120", "key 97", "change çA"}));
  Key(Qt::Key_Backspace);
  // The first five entries are those compared above, so index 5 is the Backspace, which reaches
  // the key handler as character 8.
  EXPECT_EQ(form->calls.at(5), "key 8");
  EXPECT_EQ(form->edtA->Text(), AnsiString("\xE7"));
}

TEST_F(Controls, MaxLengthLimitsTypingButNotTheProgram) {
  // MaxLength is 4, so the 5 and the 6 are dropped, while SetText below puts in all seven letters.
  Type("123456");
  EXPECT_EQ(form->edtA->Text(), AnsiString("1234"));
  form->edtA->SetText("ABCDEFG");
  EXPECT_EQ(form->edtA->Text(), AnsiString("ABCDEFG"));
}

TEST_F(Controls, AnEditTakesNoCharacterThatTheCodePageLacks) {
  // The check mark reaches the key handler as '?', the code page's stand-in; the edit refuses it.
  Type(
      QString::fromUtf8("1\xE2\x9C\x93"
                        "2"));
  EXPECT_EQ(form->edtA->Text(), AnsiString("12"));
  // An emoji outside the code page. It is two UTF-16 units, so with "12" it would still fit the
  // MaxLength of 4: the length is not what keeps it out.
  QApplication::clipboard()->setText(QString::fromUtf8("\xF0\x9F\x99\x82"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form->edtA->Text(), AnsiString("12"));
  QApplication::clipboard()->setText(QString::fromUtf8("\xC3\xA7"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form->edtA->Text(), AnsiString("12\xE7"));
}

TEST_F(Controls, ChangeRunsOnEveryChangeOfTheTextOnly) {
  form->calls.clear();
  form->edtA->SetText("12");
  form->edtA->SetText("12");
  form->edtA->SetText("");
  // The second "12" equals the text already there and logs nothing. Clearing the edit is a change,
  // logged with nothing after the space.
  EXPECT_EQ(form->calls, (std::vector<std::string>{"change 12", "change "}));
}

TEST_F(Controls, RadioClickRunsWhenTheRadioBecomesTheCheckedOne) {
  EXPECT_TRUE(form->rdbOne->TabStop());
  EXPECT_FALSE(form->rdbTwo->TabStop());
  form->calls.clear();
  // The second click finds the radio already checked, so "click rdbTwo" is logged once. The tab
  // stop moves along with the check mark.
  Click(form->rdbTwo, QPoint(7, 8));
  Click(form->rdbTwo, QPoint(7, 8));
  EXPECT_TRUE(form->rdbTwo->Checked());
  EXPECT_FALSE(form->rdbOne->Checked());
  EXPECT_TRUE(form->rdbTwo->TabStop());
  EXPECT_FALSE(form->rdbOne->TabStop());
  form->rdbOne->SetChecked(true);
  EXPECT_FALSE(form->rdbTwo->Checked());
  // The last entry comes from SetChecked: a check made by the program runs OnClick too, unlike the
  // combo's OnChange, which SetItemIndex leaves alone.
  EXPECT_EQ(form->calls, (std::vector<std::string>{"exit edtA", "enter rdbTwo", "click rdbTwo",
                                                   "click rdbOne"}));
}

TEST_F(Controls, ComboChangeRunsForTheUsersChoiceOnly) {
  form->calls.clear();
  form->cbbChoice->SetItemIndex(1);
  EXPECT_TRUE(form->calls.empty());
  form->cbbChoice->SetFocus();
  Key(Qt::Key_Down);
  EXPECT_EQ(form->cbbChoice->ItemIndex(), 2);
  // Only the last entry is compared, because giving the combo the focus has already logged "exit
  // edtA". Down moves from index 1 to 2.
  EXPECT_EQ(form->calls.back(), "choice 2");
}

TEST_F(Controls, TabWalksTheTabOrderAndSkipsControlsThatAreNoTabStop) {
  form->calls.clear();
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), form->edtB);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), form->rdbOne);  // the checked radio is its group's stop
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), form->cbbChoice);
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), form->rdbOne);
  // With the group disabled, Tab from edtB (1) passes over TabOrder 2 and lands on the combo (3).
  form->grbOptions->SetEnabled(false);
  form->edtB->SetFocus();
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), form->cbbChoice);
  // "enter edtB" comes once from the first Tab and once from SetFocus. The other moves log nothing
  // because those controls have no enter or exit handler.
  EXPECT_EQ(form->calls, (std::vector<std::string>{"exit edtA", "enter edtB", "enter edtB"}));
}

TEST_F(Controls, AnExitHandlerThatTakesTheFocusBackKeepsItThere) {
  form->refuseExit = true;
  form->calls.clear();
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), form->edtA);
  // A click that moved the focus and was refused does nothing else: the radio stays unchecked.
  Click(form->rdbTwo, QPoint(7, 8));
  EXPECT_EQ(Focused(), form->edtA);
  EXPECT_FALSE(form->rdbTwo->Checked());
  // One entry for the Tab and one for the click. Taking the focus back adds no "enter edtA", since
  // to the form it never left.
  EXPECT_EQ(form->calls, (std::vector<std::string>{"exit edtA", "exit edtA"}));
  EXPECT_TRUE(messages.texts.empty());
  // The same click now works, which shows that only the exit handler held it back.
  form->refuseExit = false;
  Click(form->rdbTwo, QPoint(7, 8));
  EXPECT_TRUE(form->rdbTwo->Checked());
}

TEST_F(Controls, ALabelNamesItsFieldAndItsAltLetterGoesThereAndAButtonWithoutCaptionIsItsHint) {
  const auto name = [](QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
  };
  // The label's caption is '&Nome:'; the ampersand and the colon are not part of the name read
  // aloud.
  EXPECT_EQ(name(form->edtB->FocusWidget()), "Nome");
  EXPECT_EQ(name(form->btnGo->Widget()), "Pesquisar");
  EXPECT_EQ(Focused(), form->edtA);
  Key(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(Focused(), form->edtB);
}

TEST_F(Controls, SpeedButtonsNeverTakeTheFocus) {
  form->calls.clear();
  Click(form->btnGo);
  EXPECT_EQ(form->calls, (std::vector<std::string>{"go"}));
  EXPECT_EQ(Focused(), form->edtA);
}

TEST_F(Controls, KeysClickTheirButtonOnlyWhereAPersonCouldClickIt) {
  auto* button = static_cast<QAbstractButton*>(form->btnGo->Widget());
  // Ctrl+F5 is tied to the edit alone, F6 to the group and whatever is inside it.
  ClickOnKeys(button, form->edtA->FocusWidget(), Qt::WidgetShortcut, "Ctrl+F5");
  ClickOnKeys(button, form->grbOptions->Widget(), Qt::WidgetWithChildrenShortcut, "F6");
  form->calls.clear();
  Key(Qt::Key_F5, Qt::ControlModifier);
  Key(Qt::Key_F5);  // another combination
  Key(Qt::Key_F6);  // the focus is not in the group
  EXPECT_EQ(form->calls, (std::vector<std::string>{"go"}));
  EXPECT_EQ(Focused(), form->edtA);
  form->btnGo->SetEnabled(false);
  Key(Qt::Key_F5, Qt::ControlModifier);
  form->btnGo->SetEnabled(true);
  form->btnGo->SetVisible(false);
  Key(Qt::Key_F5, Qt::ControlModifier);
  form->btnGo->SetVisible(true);
  // Still the single "go" from the first Ctrl+F5: a disabled button and a hidden one both ignore
  // their keys.
  EXPECT_EQ(form->calls, (std::vector<std::string>{"go"}));
  form->rdbOne->SetFocus();
  Key(Qt::Key_F6);
  Key(Qt::Key_F5, Qt::ControlModifier);  // bound to the edit only
  // Moving the focus to the radio logs "exit edtA", then F6 adds the second "go". Ctrl+F5 adds
  // nothing, as the edit no longer has the focus.
  EXPECT_EQ(form->calls, (std::vector<std::string>{"go", "exit edtA", "go"}));
  EXPECT_EQ(Focused(), form->rdbOne);
}

TEST_F(Controls, DisablingTheGroupThatHasTheFocusKeepsTheFocusInTheForm) {
  // A second form gives the activation somewhere else to go. It becomes the active one when
  // created, so the first has to be activated again.
  auto* other = TForm::Create<TProbeForm>(&application);
  area.Activate(form);
  form->rdbOne->SetFocus();
  Settle();
  ASSERT_EQ(Focused(), form->rdbOne);
  form->calls.clear();
  // As a report action does it: a dialog over the form, then the group disabled.
  form->onGo = [this] {
    ShowMessage("over the form");
    form->grbOptions->SetEnabled(false);
  };
  Click(form->btnGo);
  EXPECT_EQ(Screen->ActiveForm(), form);
  // The form remembers rdbOne as its active control although the real focus is on the form itself.
  // That memory is what lets Tab go on to the combo.
  EXPECT_EQ(form->ActiveControl(), form->rdbOne);
  EXPECT_EQ(Focused(), form);
  // Tab goes on from the control that had the focus.
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), form->cbbChoice);
  // There is no "activate" here: neither the dialog nor the disabling made the form lose its place
  // as the active one.
  EXPECT_EQ(form->calls, (std::vector<std::string>{"go"}));
  delete other;
}

// The pixels of the group's picture in the font's colour (its caption and its radios' texts).
int RedPixels(TGroupBox* group) {
  const QImage image = group->Widget()->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // A grey has three equal parts, so it can't be above 200 in red and below 60 in the others.
      // Paler pixels at the edges of the letters are not counted either.
      if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) ++count;
    }
  }
  return count;
}

TEST_F(Controls, ADisabledGroupGreysItsCaptionAndItsControlsWhateverTheirFontColour) {
  form->grbOptions->SetCaption("Options");
  form->grbOptions->Font().SetColor(clRed);
  Settle();
  // Shows that the count does find the text, so that the 0 after disabling means something.
  EXPECT_GT(RedPixels(form->grbOptions), 20);
  form->grbOptions->SetEnabled(false);
  Settle();
  EXPECT_EQ(RedPixels(form->grbOptions), 0);
  // The font keeps its colour, for the enabled state and for whoever reads it.
  EXPECT_EQ(form->rdbOne->Font().Color(), clRed);
  form->grbOptions->SetEnabled(true);
  Settle();
  EXPECT_GT(RedPixels(form->grbOptions), 20);
}

TEST_F(Controls, TheControlThatHasTheFocusShowsAMarkHoweverTheFocusCameThere) {
  for (TWinControl* control :
       std::vector<TWinControl*>{form->edtB, form->rdbOne, form->cbbChoice}) {
    SCOPED_TRACE(control->Name().ToUtf8());
    // The focus goes elsewhere first, so that the first picture shows the control without it.
    form->edtA->SetFocus();
    Settle();
    const QImage without = control->Widget()->grab().toImage();
    // Moved by the program, not by Tab.
    control->SetFocus();
    Settle();
    ASSERT_EQ(Focused(), control);
    EXPECT_NE(control->Widget()->grab().toImage(), without);
  }
}

// Counts the paint events that reach a widget.
class TPaintCount : public QObject {
 public:
  explicit TPaintCount(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    // False lets the event go on to the widget, so counting doesn't stop the painting.
    return false;
  }
};

// A refresh paints a form that shows already at once; a form just shown has its first paint
// queued, and its refresh waits for that one.
TEST_F(Controls, RefreshPaintsAShownFormAtOnceAndAJustShownOneWithItsFirstPaint) {
  TPaintCount shown(form->Widget());
  ASSERT_TRUE(form->PaintedSinceShown());
  form->Refresh();
  // Nothing is settled between Refresh and this check, so the paint must have happened inside
  // Refresh.
  EXPECT_GE(shown.count, 1);

  // No Settle may follow here: it would deliver the first paint, and the form would no longer
  // count as just shown.
  auto* other = TForm::Create<TProbeForm>(&application);
  TPaintCount just(other->Widget());
  ASSERT_TRUE(other->Showing());
  EXPECT_FALSE(other->PaintedSinceShown());
  other->Refresh();
  EXPECT_EQ(just.count, 0);
  Settle();
  EXPECT_GE(just.count, 1);
  EXPECT_TRUE(other->PaintedSinceShown());
  delete other;
}

TEST_F(Controls, FocusingADisabledOrHiddenControlIsAnError) {
  form->edtB->SetEnabled(false);
  try {
    form->edtB->SetFocus();
    ADD_FAILURE() << "a disabled control took the focus";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message().ToUtf8(),
              "Não é possível dar o foco a uma janela desativada ou invisível.");
  }
  form->edtB->SetEnabled(true);
  form->grbOptions->SetVisible(false);
  // The radio's own Visible is untouched; a hidden parent is enough to make it refuse the focus.
  EXPECT_THROW(form->rdbOne->SetFocus(), EInvalidOperation);
  EXPECT_EQ(Focused(), form->edtA);
}

TEST_F(Controls, ADialogOverTheFormIsNoFocusMove) {
  form->calls.clear();
  form->onGo = [] { ShowMessage("over the form"); };
  Click(form->btnGo);
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"over the form"}));
  EXPECT_EQ(Focused(), form->edtA);
  // The dialog comes and goes without an exit, an enter or a second "activate".
  EXPECT_EQ(form->calls, (std::vector<std::string>{"go"}));
}

TEST_F(Controls, DispatchShowsAnExceptionsMessageAndNothingForTheSilentAbort) {
  form->onGo = [] { Abort(); };
  Click(form->btnGo);
  EXPECT_TRUE(messages.texts.empty());
  form->onGo = [] { throw EDatabaseError("Lost connection"); };
  Click(form->btnGo);
  form->onGo = [] { throw std::runtime_error("plain failure"); };
  Click(form->btnGo);
  // The Abort left no text, and an exception from the standard library is shown by its what().
  // Each click returned normally, so no exception got past the dispatch.
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"Lost connection", "plain failure"}));
}

TEST_F(Controls, ActivationRunsWhenTheFormBecomesTheActiveChildOnly) {
  EXPECT_EQ(form->calls.front(), "activate");
  auto* other = TForm::Create<TProbeForm>(&application);
  Settle();
  // The definition's name, frmProbe, is taken by the first form, so the second gets a suffix.
  EXPECT_EQ(other->Name(), AnsiString("frmProbe_1"));
  EXPECT_EQ(Screen->ActiveForm(), other);
  form->calls.clear();
  ShowMessage("a message over the other form");
  area.Activate(form);
  Settle();
  ShowMessage("a message over the form");
  // The one entry comes from area.Activate. Closing a message over either form doesn't activate
  // this one again.
  EXPECT_EQ(form->calls, (std::vector<std::string>{"activate"}));
  delete other;
}

TEST_F(Controls, CloseDoesWhatItsActionSays) {
  bool destroyed = false;
  form->destroyed = &destroyed;
  form->closeAction = TCloseAction::caHide;
  form->SubWindow()->close();
  Settle();
  EXPECT_FALSE(destroyed);
  EXPECT_FALSE(form->Showing());
  form->closeAction = TCloseAction::caNone;
  // caHide left the form alive but hidden, so it has to be shown again before caNone can prove
  // that it stays.
  form->Show();
  form->SubWindow()->close();
  Settle();
  EXPECT_TRUE(form->Showing());
  form->closeAction = TCloseAction::caFree;
  form->SubWindow()->close();
  EXPECT_FALSE(destroyed);  // not while its close handling runs
  Settle();
  // Settle runs the delayed deletion. From here on form points to a destroyed object and must not
  // be used.
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(Screen->Forms().empty());
}

TEST_F(Controls, TheScreenCursorHasThePlatformsCodes) {
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(static_cast<int>(Screen->Cursor()), -11);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // The default removes the override cursor instead of setting an arrow. It also puts back the
  // application-wide cursor, which would otherwise last into later tests.
  Screen->SetCursor(crDefault);
  EXPECT_EQ(static_cast<int>(Screen->Cursor()), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
}  // namespace

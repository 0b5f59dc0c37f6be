// The designer's window on the real screen, offscreen: edits made with the mouse, the keys, the
// property grid, the palette and the field list change only their lines and print; undo and redo
// give back the exact texts; closing with unsaved edits asks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <regex>
#include <tuple>

#include "DialogHook.h"
#include "EngineDatabase.h"
#include "MessageCatcher.h"
#include "ReportFixture.h"
#include "qr/DesignerWindow.h"
#include "qr/ReportDefinition.h"
#include "qr/designer/DesignView.h"
#include "qr/designer/DesignerModel.h"
#include "qr/designer/EditedText.h"
#include "qr/designer/FieldList.h"
#include "qr/designer/PageTab.h"
#include "qr/designer/PropertyGrid.h"
#include "qsl/ADOIBQuery.h"
#include "sample/SampleDatabase.h"

namespace {
// Drives the designer from the report screen: Design picks a report in the list, clicks the edit
// button, runs a test's steps inside the open window and then checks the dialogs and messages
// seen. The tests act through real mouse, key, drop and click events, then read the result from
// the model's text, the saved file, the printed pages or the controls. Within a test the steps
// build on one another, so their order and their numbers go together. The messages are compared as
// a whole list, so a test that provokes one has to set expectedMessages before it calls Design.
class DesignerWindow : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    // A fatal failure inside OpenScreen returns only from OpenScreen; the wrapper makes SetUp stop
    // as well, so no filters are given to a screen that did not open.
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
  }

  // Opens the designer on the report at that place of the list and hands it to act; a designer
  // that act leaves open is closed unsaved. The dialogs that act opens are answered as awaited
  // says, and no message shows.
  void Design(int report, const std::function<void(TDesignerWindow&)>& act,
              const std::function<void(DialogHook&)>& awaited = {}) {
    // Going on after a failed selection would open the designer on whichever report was chosen
    // before, so this ends the call.
    ASSERT_TRUE(Play("select cbbReportNames " + std::to_string(report) + "\n"));
    MessageCatcher messages;
    DialogHook hook;
    // The default argument is an empty std::function, and calling one throws
    // std::bad_function_call.
    if (awaited) awaited(hook);
    // The answer is registered before the click that opens the window, because act has to run
    // while that click is still being handled. The tests rely on this: they read variables set by
    // act as soon as Design returns.
    hook.Await("qrDesigner", [&act](QWidget* window) {
      // The cast to a reference throws std::bad_cast if the dialog of that name is another kind of
      // window, so act never gets a wrong one.
      auto& designer = dynamic_cast<TDesignerWindow&>(*window);
      act(designer);
      // An ASSERT that fails in act returns from act alone, so this line still runs and the window
      // doesn't stay open. It ends the dialog through done rather than btnClose, whose click asks
      // about unsaved edits.
      if (designer.isVisible()) designer.done(QDialog::Rejected);
    });
    ClickControl("sbtReportEdit");
    EXPECT_TRUE(hook.unexpected.empty());
    // Equality of the two lists checks the number, the order and the exact wording: a missing
    // message fails just as an extra one does.
    EXPECT_EQ(messages.texts, expectedMessages);
  }
  // The messages the designer shows while a test designs; none unless the test says.
  std::vector<std::string> expectedMessages;
};

// Sends one left-button event and returns once the view has handled it. Qt tells the button that
// caused an event from the buttons still held: a release names the left button as its cause but
// has none held, while a press or a move reports it as down.
void Send(QWidget* view, QEvent::Type type, const QPointF& at) {
  QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view, &event);
}

// A press, a few moves and a release on the page, from one widget point to another.
void Drag(TDesignView& view, const QPointF& from, const QPointF& to) {
  Send(&view, QEvent::MouseButtonPress, from);
  // The moves come at 25, 50, 75 and 100 percent of the way, so the view sees the pointer travel
  // and the last move is already at the point of the release.
  for (int i = 1; i <= 4; ++i) Send(&view, QEvent::MouseMove, from + (to - from) * i / 4.0);
  Send(&view, QEvent::MouseButtonRelease, to);
}

// A field of the list dropped on the page at that widget point, as a drag of it ends there.
void DropField(TDesignView& view, const TFieldList& fields, const QListWidgetItem* item,
               const QPointF& at) {
  // The test owns the mime data, and both events only point to it, so it has to live until the
  // drop has been handled.
  std::unique_ptr<QMimeData> data(fields.FieldData(item));
  // The enter event comes first, as in a real drag, where the widget accepts the data before it
  // can be dropped. Sending the events directly avoids the loop of its own that QDrag would run.
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &enter);
  QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &drop);
}

// The widget point of a page point moved by some points.
QPointF Moved(const TDesignView& view, const QPointF& widget, double dx, double dy) {
  // The distance is added in page points, not pixels: the widget point is turned into a page
  // point, moved, and turned back. A move of -20 therefore takes 20 from an element's Left
  // whatever the scale of the view.
  return view.WidgetPoint(view.PagePoint(widget) + QPointF(dx, dy));
}

// Compares two texts line by line at the same position and gives "old -> new" for the lines that
// differ; equal texts give an empty list. Lines keep their indentation, so expected values need it
// too.
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after) {
  std::vector<std::string> a, b, out;
  for (auto* lines : {&a, &b}) {
    std::istringstream in(lines == &a ? before : after);
    for (std::string line; std::getline(in, line);) lines->push_back(line);
  }
  // With an inserted or removed line, the lines after it would no longer pair up and would be
  // reported as changed. One entry such as "line counts 40 and 41" is returned instead, which
  // can't match an expected edit.
  if (a.size() != b.size())
    return {"line counts " + std::to_string(a.size()) + " and " + std::to_string(b.size())};
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) out.push_back(a[i] + " -> " + b[i]);
  }
  return out;
}

// Makes seven edits in a row, each through another way of editing, and keeps the text after each
// one. Undo then has to walk back through the same texts and redo forward again.
TEST_F(DesignerWindow, MouseKeysAndGridChangeOnlyTheirLinesAndUndoRedoGiveBackTheExactTexts) {
  Design(0, [](TDesignerWindow& designer) {
    TDesignView& view = designer.Page().View();
    TPropertyGrid& grid = designer.Page().Grid();
    struct Step {
      const char* edit;
      std::function<void()> make;
      std::vector<std::string> changed;
    };
    // The steps run in this order on one window, and each starts where the last one ended: the
    // Left of fldValor goes 435, 415, 439, 438. Moving, adding or dropping a step changes the
    // numbers expected from those after it.
    const Step steps[] = {
        {"a move by the mouse",
         [&] {
           const QPointF middle = view.WidgetBox("fldValor").center();
           // The middle of the field is the place to grab it for a move, away from its edges. 435
           // - 20 = 415.
           Drag(view, middle, Moved(view, middle, -20, 0));
         },
         {"      Left = 435 ->       Left = 415"}},
        {"a move that ends by another band's element snaps to its edge, not to the grid",
         [&] {
           const QPointF middle = view.WidgetBox("fldValor").center();
           // Without snapping, 415 + 26 would give 441; the edge 2 points away draws the field to
           // 439.
           Drag(view, middle, Moved(view, middle, 26, 0));
         },
         {"      Left = 415 ->       Left = 439"}},
        {"a move with the grid and guides off goes where the mouse went",
         [&] {
           // One point is little enough that snapping could swallow it, so it is switched off for
           // this drag: 439 - 1 = 438. It is switched on again afterwards, since the later steps
           // share this view.
           view.SetGrid(false);
           const QPointF middle = view.WidgetBox("fldValor").center();
           Drag(view, middle, Moved(view, middle, -1, 0));
           view.SetGrid(true);
         },
         {"      Left = 439 ->       Left = 438"}},
        {"a resize by the right handle of the selection",
         [&] {
           // The handles belong to the selection, so the field is selected before its right side
           // is dragged. The box is read after that, and the handle lies halfway down the side: 60
           // + 10 = 70.
           view.Select({"fldItens"});
           const QRectF box = view.WidgetBox("fldItens");
           const QPointF handle(box.right(), box.center().y());
           Drag(view, handle, Moved(view, handle, 10, 0));
         },
         {"      Width = 60 ->       Width = 70"}},
        {"a point to the right with Shift and the arrow",
         [&] {
           view.Select({"fldItens"});
           // The key goes to the view and works on its selection: Left goes from 280 to 281, a
           // single point and not a step of the grid.
           QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
         },
         {"      Left = 280 ->       Left = 281"}},
        {"a caption in the grid",
         [&] {
           view.Select({"lblTotalGeral"});
           auto* caption = grid.findChild<QLineEdit*>("propCaption");
           caption->setText(QString::fromUtf8("Soma do período"));
           // QLineEdit doesn't send editingFinished for a text set by setText, so it is emitted
           // here, as Enter or leaving the editor would do. The í is written to the file as #237,
           // its character code, between the quoted parts.
           emit caption->editingFinished();
         },
         {"      Caption = 'Total geral' ->       Caption = 'Soma do per'#237'odo'"}},
        {"a band made taller by its bottom edge",
         [&] {
           const QRectF box = view.WidgetBox("fldValor");
           const QPointF edge(box.center().x() + 0, view.WidgetPoint({0, 0}).y());
           // The band's bottom edge is reckoned as the top of fldValor plus the band's Height of
           // 13, in page points, and then turned into a widget point. Dragging it down by 10 gives
           // 23. If the band's height or the field's place in the report changes, this 13 has to
           // change too.
           const double bottom =
               view.WidgetPoint(QPointF(0, view.PagePoint(box.topLeft()).y() + 13)).y();
           Drag(view, QPointF(edge.x(), bottom), Moved(view, QPointF(edge.x(), bottom), 0, 10));
         },
         {"    Height = 13 ->     Height = 23"}},
    };
    // The text at index 0 is the one the designer opened with, and index i holds the text after
    // step i: seven steps, eight texts.
    std::vector<std::string> texts{designer.Model().Text()};
    for (const Step& step : steps) {
      SCOPED_TRACE(step.edit);
      step.make();
      // Compares with the text after the step before, not with the first one, so only this step's
      // own lines may appear.
      EXPECT_EQ(ChangedLines(texts.back(), designer.Model().Text()), step.changed);
      texts.push_back(designer.Model().Text());
    }
    EXPECT_TRUE(designer.isWindowModified());
    // Goes from the last text to the first; the index is unsigned, so the loop ends at 1 and
    // compares with i - 1. One click has to take back one whole step, even a drag made of several
    // moves.
    for (std::size_t i = texts.size() - 1; i > 0; --i) {
      ClickButton(&designer, "btnUndo");
      EXPECT_EQ(designer.Model().Text(), texts[i - 1]);
    }
    // Back at the text it opened with, the window no longer counts as modified, though steps are
    // still there to be redone.
    EXPECT_FALSE(designer.isWindowModified());
    for (std::size_t i = 1; i < texts.size(); ++i) {
      ClickButton(&designer, "btnRedo");
      EXPECT_EQ(designer.Model().Text(), texts[i]);
    }
  });
}

// Prints the report before and after the edit and compares the two PDFs. The new field has to add
// the branch's name once for each detail line and leave the number of detail lines as it was.
TEST_F(DesignerWindow, AFieldDraggedFromTheFieldListPrintsThatFieldsValues) {
  ASSERT_TRUE(PrintToPdf(0, Temp("before.pdf")));
  // A detail line is known by the five digits and the space at its start.
  const std::regex detail("^[0-9]{5} .*");
  std::string branch;
  std::size_t details = 0;
  for (const std::string& line : PdfLines(Temp("before.pdf"))) {
    details += std::regex_match(line, detail);
    std::smatch m;
    // Takes the name between the number and " Per" in the heading: a line such as "Filial: 1
    // Centro Per..." gives "Centro".
    if (std::regex_search(line, m, std::regex("^Filial: [0-9]+ (.*) Per"))) branch = m[1];
  }
  // Without these two checks, a print with no details or no heading would let the counts at the
  // end agree at zero or on an empty name.
  ASSERT_GT(details, 0u);
  ASSERT_FALSE(branch.empty());
  Design(0, [](TDesignerWindow& designer) {
    TDesignView& view = designer.Page().View();
    TFieldList& fields = designer.Page().Fields();
    // An item's text is the column's name followed by its type, so the search goes by the start of
    // the text.
    const QList<QListWidgetItem*> found = fields.findItems("NMFILIAL", Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    // Room below the detail's line, by the band's edge, and the field dropped there.
    const QRectF value = view.WidgetBox("fldValor");
    const double bottom =
        view.WidgetPoint(QPointF(0, view.PagePoint(value.topLeft()).y() + 13)).y();
    const QPointF edge(value.center().x(), bottom);
    // Makes the band 15 points taller, from 13 to 28. The drop below goes 16 points under the top
    // of fldServico, which lies in this new room and past the old edge.
    Drag(view, edge, Moved(view, edge, 0, 15));
    const QPointF at =
        view.WidgetPoint(QPointF(view.PagePoint(view.WidgetBox("fldServico").topLeft()).x() + 1,
                                 view.PagePoint(view.WidgetBox("fldServico").topLeft()).y() + 16));
    DropField(view, fields, found.front(), at);
    // A drop leaves the new element as the selection, which is how the test learns the name given
    // to it.
    ASSERT_EQ(view.Selection().size(), 1u);
    EXPECT_EQ(view.Selection().front().bytes(), "fld1");
    // The second print is to show the edit from the report's file, so it has to be saved before
    // the window closes.
    ClickButton(&designer, "btnSave");
    EXPECT_FALSE(designer.isWindowModified());
  });
  ASSERT_TRUE(PrintToPdf(0, Temp("after.pdf")));
  std::size_t branches = 0, after = 0;
  for (const std::string& line : PdfLines(Temp("after.pdf"))) {
    // The whole line has to be the name, so the heading, which holds it inside a longer line,
    // isn't counted.
    branches += line == branch;
    after += std::regex_match(line, detail);
  }
  EXPECT_EQ(after, details);
  EXPECT_EQ(branches, details);
}

// Drops the same column on three bands: on the group's footer and on the summary it becomes a
// total, on the group's header a plain field.
TEST_F(DesignerWindow, AFieldOnAGroupFooterOrTheSummaryIsATotal) {
  Design(2, [](TDesignerWindow& designer) {
    TDesignView& view = designer.Page().View();
    TFieldList& fields = designer.Page().Fields();
    // The space at the end closes the name, so a longer column name that begins with QTITEM
    // wouldn't be found as well.
    const QList<QListWidgetItem*> found = fields.findItems("QTITEM ", Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    struct Case {
      const char* band;
      const char* anElement;
      const char* className;
    };
    const Case cases[] = {{"bndRodapeTipo", "lblTotalTipo", "TReportTotal"},
                          {"bndResumo", "lblTotalGeral", "TReportTotal"},
                          {"bndGrupoTipo", "lblTipo", "TReportField"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.band);
      // One pixel inside the corner of an element known to be on the band is a point on that band
      // too, so the drop needs no reckoning of the band's own place.
      const QPointF at = view.WidgetBox(c.anElement).topLeft() + QPointF(1, 1);
      DropField(view, fields, found.front(), at);
      ASSERT_EQ(view.Selection().size(), 1u);
      const TComponent* added =
          designer.Model().Definition().FindComponent(view.Selection().front());
      ASSERT_NE(added, nullptr);
      EXPECT_EQ(added->ClassName().bytes(), c.className);
      EXPECT_EQ(dynamic_cast<const TReportElement*>(added)->Band()->Name().bytes(), c.band);
    }
  });
}

// Runs the three answers to the question on the same report file and checks three things: that the
// question came, whether the window stayed, and whether the file changed.
TEST_F(DesignerWindow, ClosingWithUnsavedEditsAsksSalvarDescartarOrCancelar) {
  struct Case {
    const char* answer;
    bool saved;
    bool stayedOpen;
  };
  const Case cases[] = {{"btnUnsavedSave", true, false},
                        {"btnUnsavedDiscard", false, false},
                        {"btnUnsavedCancel", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Read again for each answer, because the case that saves changes the file for the cases after
    // it.
    const std::string before = FileText(Shipped(1));
    bool asked = false, stayedOpen = false;
    // The answer is registered with the hook before the designer opens, since the question comes
    // up while the click on btnClose is still being handled.
    const auto answer = [&](DialogHook& hook) {
      hook.Await("qrUnsaved", [&](QWidget* question) {
        asked = true;
        ClickButton(question, c.answer);
      });
    };
    Design(
        1,
        [&](TDesignerWindow& designer) {
          EXPECT_FALSE(designer.isWindowModified());
          designer.Page().View().Select({"lblTotalGeral"});
          // Each case gives its own caption: the first one saves its own.
          ASSERT_TRUE(designer.Page().Grid().Set("Caption", c.answer));
          EXPECT_TRUE(designer.isWindowModified());
          ClickButton(&designer, "btnClose");
          // Read right after the click, before Design closes a window that Cancel left open.
          stayedOpen = designer.isVisible();
        },
        answer);
    EXPECT_TRUE(asked);
    EXPECT_EQ(stayedOpen, c.stayedOpen);
    // True on both sides when the answer saves, false on both when it discards or cancels.
    EXPECT_EQ(FileText(Shipped(1)) != before, c.saved);
    const auto definition = TReportDefinition::Load(Shipped(1));
    const auto* label =
        dynamic_cast<const TReportLabel*>(definition->FindComponent("lblTotalGeral"));
    // The file is loaded anew, so this sees only what was written. After the discard case, for
    // example, the label still reads btnUnsavedSave from the first case and not btnUnsavedDiscard.
    EXPECT_EQ(label->Caption() == c.answer, c.saved);
  }
  // Without edits it closes at once.
  Design(1, [](TDesignerWindow& designer) {
    // No answer is registered for this call, so closing has to work without the question.
    ClickButton(&designer, "btnClose");
    EXPECT_FALSE(designer.isVisible());
  });
}

// The query's and the bands' tabs are made as they first show: they show the definition as it is
// then, their edits mark the title, go into the steps and are saved, and their controls are named.
TEST_F(DesignerWindow, TabsMadeAsTheyFirstShowHoldTheDefinitionAsItIsThenAndSaveTheirEdits) {
  const std::string before = FileText(Shipped(0));
  Design(0, [](TDesignerWindow& designer) {
    designer.Page().View().Select({"lblTotalGeral"});
    // The caption is edited and saved before the Faixas tab is opened for the first time: a tab
    // filled from the text as it was at opening would still show the old one.
    ASSERT_TRUE(designer.Page().Grid().Set("Caption", "Soma geral"));
    ClickButton(&designer, "btnSave");
    EXPECT_FALSE(designer.isWindowModified());

    ClickTab(&designer, "Faixas");
    auto* bands = designer.findChild<QPlainTextEdit*>("edtBands");
    ASSERT_NE(bands, nullptr);
    EXPECT_NE(bands->toPlainText().indexOf("Caption = 'Soma geral'"), -1);
    EXPECT_EQ(bands->accessibleName().toStdString(), "Faixas");
    // Building a tab and filling its editor must not count as an edit; the same is checked after
    // Consulta opens.
    EXPECT_FALSE(designer.isWindowModified());

    ClickTab(&designer, "Consulta");
    auto* sql = designer.findChild<QPlainTextEdit*>("edtSql");
    ASSERT_NE(sql, nullptr);
    const QString shipped = JoinedLines(designer.Model().Definition().Query()->SQL());
    EXPECT_EQ(sql->toPlainText(), shipped);
    EXPECT_EQ(sql->accessibleName().toStdString(), "Padrão");
    EXPECT_EQ(designer.findChild<QWidget*>("tblRows")->accessibleName().toStdString(), "Consulta");
    EXPECT_FALSE(designer.isWindowModified());
    sql->setFocus();
    // The cursor is put at the end first, so the typed text follows the last line of the query
    // instead of landing at its start.
    sql->moveCursor(QTextCursor::End);
    QTest::keyClicks(sql, " DESC");
    // Typing marks the title at once, before the text has become a step of the model.
    EXPECT_TRUE(designer.isWindowModified());
    // Desfazer applies the typed text as a step, then takes it back.
    ClickButton(&designer, "btnUndo");
    EXPECT_EQ(sql->toPlainText(), shipped);
    EXPECT_FALSE(designer.isWindowModified());
    ClickButton(&designer, "btnRedo");
    EXPECT_EQ(sql->toPlainText(), shipped + " DESC");
    ClickButton(&designer, "btnSave");
    EXPECT_FALSE(designer.isWindowModified());
  });
  // Both edits have to be in the file and nothing else: the typed DESC goes inside the quotes of
  // the query's last line, and the caption is the one saved earlier.
  EXPECT_EQ(ChangedLines(before, FileText(Shipped(0))),
            (std::vector<std::string>{
                "      '  V.CDLOJA, I.CDSERVFILI') ->       '  V.CDLOJA, I.CDSERVFILI DESC')",
                "      Caption = 'Total geral' ->       Caption = 'Soma geral'"}));
}

// The names of the controls that Tab reaches from the designer's tabs, in turn, up to Testar.
std::vector<std::string> TabOrderFromTheTabs(TDesignerWindow& designer) {
  // Each widget of the window is the one before the next in the ring that Tab follows.
  for (QWidget* w = designer.nextInFocusChain(); w != &designer; w = w->nextInFocusChain()) {
    // If the next widget doesn't point back to this one, going forward and going backward with Tab
    // would differ. The empty list returned then also fails the caller's comparison.
    if (w->nextInFocusChain()->previousInFocusChain() != w) {
      ADD_FAILURE() << "the focus ring breaks after " << w->objectName().toStdString();
      return {};
    }
  }
  std::vector<std::string> names;
  QWidget* start = designer.findChild<QTabWidget*>("tabsDesigner")->tabBar();
  // Starts after the tab bar and ends when it comes round to it; the limit of 50 names keeps a
  // ring that never returns there from looping on.
  for (QWidget* w = start->nextInFocusChain(); w != start && names.size() < 50;
       w = w->nextInFocusChain()) {
    // Tab passes over a widget that hands its focus to another.
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
        w->focusProxy()) {
      continue;
    }
    if (w->objectName() == "btnTryOut") break;
    names.push_back(w->objectName().toStdString());
  }
  return names;
}

// Tab goes from the designer's tabs into the tab shown, made as it first shows or not, then to
// Testar.
TEST_F(DesignerWindow, TabGoesThroughATabMadeAsItFirstShowsBeforeTheButtons) {
  Design(0, [](TDesignerWindow& designer) {
    ClickTab(&designer, "Consulta");
    // The first name is the one Qt gives to the tab bar inside a QTabWidget. It is a second bar,
    // within the Consulta tab, as the walk starts after the designer's own.
    EXPECT_EQ(TabOrderFromTheTabs(designer),
              (std::vector<std::string>{"qt_tabwidget_tabbar", "edtSql", "btnTestQuery",
                                        "tblParams", "tblRows"}));
    ClickTab(&designer, "Faixas");
    EXPECT_EQ(TabOrderFromTheTabs(designer), std::vector<std::string>{"edtBands"});
  });
}

// A field editor of the grid offers the query's columns: those described as the designer opened,
// while the report was shown, and a try-out's, while a field is.
TEST_F(DesignerWindow, TheGridsFieldEditorsOfferTheQuerysColumns) {
  Design(0, [](TDesignerWindow& designer) {
    // Finds the combo box afresh at each call, so it doesn't depend on the grid keeping the same
    // editor. A missing one gives an empty list, which fails the comparison.
    const auto offered = [&designer] {
      std::vector<std::string> names;
      auto* list = designer.Page().Grid().findChild<QComboBox*>("propFieldName");
      for (int i = 0; list && i < list->count(); ++i)
        names.push_back(list->itemText(i).toStdString());
      return names;
    };
    const std::vector<std::string> described{"CDLOJA",  "NMLOJA", "CDSERVFILI", "NMSERVICO",
                                             "QTITENS", "QTITEM", "VRTOTITEM",  "NMFILIAL"};
    designer.Page().View().Select({"fldServico"});
    EXPECT_EQ(offered(), described);
    ClickTab(&designer, "Consulta");
    auto* sql = designer.findChild<QPlainTextEdit*>("edtSql");
    // Adds a column at the end of the select list. If the text to replace weren't there, replace
    // would change nothing and the last check would miss CAIXA.
    sql->setPlainText(sql->toPlainText().replace("F.NMFILIAL\nFROM",
                                                 "F.NMFILIAL, MIN(V.CDCAIXA) AS CAIXA\nFROM"));
    ClickButton(&designer, "btnTestQuery");
    std::vector<std::string> tried = described;
    tried.push_back("CAIXA");
    // The selection is still fldServico, so the open editor has to take up the new column without
    // the field being selected again. CAIXA comes last, as in the query.
    EXPECT_EQ(offered(), tried);
  });
}

// Tries the report out with edits that were never saved, so the pages can only have them from the
// designer's own definition.
TEST_F(DesignerWindow, ATryOutAfterAnEditPrintsTheEdit) {
  Design(2, [](TDesignerWindow& designer) {
    TDesignView& view = designer.Page().View();
    view.Select({"lblTotalGeral"});
    ASSERT_TRUE(designer.Page().Grid().Set("Caption", QString::fromUtf8("Geral, tudo")));
    designer.Page().View().Select({"bndRodapeTipo"});
    // The label goes to the band selected just before and becomes the selection itself, so the
    // next two Set calls act on the label and not on the band.
    ClickButton(&designer, "btnAddLabel");
    ASSERT_TRUE(designer.Page().Grid().Set("Caption", QString::fromUtf8("Novo rótulo")));
    ASSERT_TRUE(designer.Page().Grid().Set("Left", "300"));
    ClickButton(&designer, "btnTryOut");
    std::size_t general = 0, added = 0;
    const TReportPages& pages = designer.Pages();
    for (int p = 0; p < pages.Count(); ++p) {
      for (const TPageText& text : pages.Page(p).texts) {
        general += text.text.ToUtf8() == "Geral, tudo";
        added += text.text.ToUtf8() == "Novo rótulo";
      }
    }
    // The summary prints once, so its caption appears exactly once; the group's footer prints for
    // each group, so the new label has to appear more than once.
    EXPECT_EQ(general, 1u);
    EXPECT_GT(added, 1u);
  });
}

TEST_F(DesignerWindow, ARectangleSelectsWhatItTouchesAndShiftClicksAddOrTakeOne) {
  Design(2, [](TDesignerWindow& designer) {
    TDesignView& view = designer.Page().View();
    const QRectF first = view.WidgetBox("fldServico");
    const QRectF second = view.WidgetBox("fldNmServico");
    // From the left margin, across the first two fields of the detail band.
    const QPointF from(view.WidgetPoint({10, 0}).x(), first.top() + 1);
    Drag(view, from, QPointF(second.left() + 5, first.bottom() - 1));
    EXPECT_EQ(view.Selection(), (TNames{"fldServico", "fldNmServico"}));
    auto shiftClick = [&view](const QPointF& at) {
      QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, at.toPoint());
    };
    shiftClick(view.WidgetBox("fldItens").center());
    EXPECT_EQ(view.Selection(), (TNames{"fldServico", "fldNmServico", "fldItens"}));
    // The same click on an element already selected takes it out and leaves the others in their
    // order.
    shiftClick(first.center());
    EXPECT_EQ(view.Selection(), (TNames{"fldNmServico", "fldItens"}));
    // A click on the margin selects the report; one on a band's empty part the band, and the
    // grid shows it.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    EXPECT_EQ(view.Selection(), TNames{});
    EXPECT_EQ(designer.findChild<QLabel*>("lblPropertyTarget")->text().toStdString(),
              "rptSvc471_03_cliente (Relatório)");
    // Two pixels right of the second field lies an empty part of the detail band, so the click
    // reaches the band itself.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                      QPointF(second.right() + 2, second.center().y()).toPoint());
    EXPECT_EQ(view.Selection(), TNames{"bndDetalhe"});
    EXPECT_EQ(designer.findChild<QLabel*>("lblPropertyTarget")->text().toStdString(),
              "bndDetalhe (Faixa)");
  });
}

TEST_F(DesignerWindow, AnElementLetGoOverAnotherBandMovesIntoIt) {
  Design(2, [](TDesignerWindow& designer) {
    TDesignView& view = designer.Page().View();
    const TDesignerModel& model = designer.Model();
    const QRectF from = view.WidgetBox("fldValor");
    const QRectF to = view.WidgetBox("totGeralValor");
    view.Select({"fldValor"});
    // The pointer goes straight down, so Left stays 435; the release, 6 pixels below the middle of
    // totGeralValor, falls in the summary band.
    Drag(view, from.center(), QPointF(from.center().x(), to.center().y() + 6));
    const auto* moved =
        dynamic_cast<const TReportElement*>(model.Definition().FindComponent("fldValor"));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Band()->Name().bytes(), "bndResumo");
    // The element joins the end of its new band's list, after those already there.
    EXPECT_EQ(moved->Band()->Elements().back(), moved);
    EXPECT_EQ(moved->Left(), 435);
    EXPECT_EQ(moved->Top(), 10);
    ClickButton(&designer, "btnUndo");
    // The field is looked up by name again after the undo, so the check doesn't depend on the
    // object that moved points to.
    EXPECT_EQ(dynamic_cast<const TReportElement*>(model.Definition().FindComponent("fldValor"))
                  ->Band()
                  ->Name()
                  .bytes(),
              "bndDetalhe");
  });
}

TEST_F(DesignerWindow, AlignCopyPasteAndDeleteWorkOnTheSelection) {
  expectedMessages = {Shipped(2) + ": the report has more than one band of type rbSummary"};
  Design(2, [](TDesignerWindow& designer) {
    TDesignView& view = designer.Page().View();
    const TDesignerModel& model = designer.Model();
    // Looks the element up at each call, so both values come from the definition as it is after
    // the alignment.
    auto left = [&](const char* name) {
      return dynamic_cast<const TReportElement*>(model.Definition().FindComponent(name))->Left();
    };
    view.Select({"fldTotalTipo", "lblTotalTipo"});
    ClickButton(&designer, "btnAlignLeft");
    EXPECT_EQ(left("lblTotalTipo"), left("fldTotalTipo"));
    view.Select({"lblTotalTipo"});
    ClickButton(&designer, "btnCopy");
    // The label was copied from the group's footer; pasting puts it on the band selected now,
    // which the check of its band confirms.
    view.Select({"bndResumo"});
    ClickButton(&designer, "btnPaste");
    ASSERT_EQ(view.Selection().size(), 1u);
    const auto* pasted = dynamic_cast<const TReportLabel*>(
        model.Definition().FindComponent(view.Selection().front()));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Band()->Name().bytes(), "bndResumo");
    EXPECT_EQ(pasted->Caption().bytes(), "Total do tipo");
    // The name is copied before the deletion, because pasted must not be used once its component
    // is gone.
    const AnsiString name = pasted->Name();
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(model.Definition().FindComponent(name), nullptr);
    // A band goes with its elements.
    view.Select({"bndResumo"});
    ClickButton(&designer, "btnDelete");
    EXPECT_EQ(model.Definition().FindComponent("bndResumo"), nullptr);
    EXPECT_EQ(model.Definition().FindComponent("lblTotalGeral"), nullptr);
    // A kind the report has once is added again once it has none; a second is refused.
    auto* kinds = designer.findChild<QComboBox*>("cbbNewBand");
    kinds->setCurrentIndex(kinds->findText("Resumo"));
    ClickButton(&designer, "btnAddBand");
    ASSERT_NE(model.Definition().BandOf(TBandType::rbSummary), nullptr);
    // The new band is selected by the name it was given, whatever that is, so the test doesn't fix
    // the name.
    EXPECT_EQ(view.Selection(), TNames{model.Definition().BandOf(TBandType::rbSummary)->Name()});
    const std::string before = model.Text();
    // The report has a summary again by now, so this click is refused: the text stays the same,
    // and the message is the one set in expectedMessages at the start.
    ClickButton(&designer, "btnAddBand");
    EXPECT_EQ(model.Text(), before);
  });
}
TEST_F(DesignerWindow, TestarRunsTheQueryOnTheFiltersAndShowsItsRowsOrTheEnginesError) {
  const std::size_t rows = StoreServiceRows();
  Design(0, [&](TDesignerWindow& designer) {
    // Emptied here so that the count below covers the try-out alone and not queries run before it.
    seenParams.clear();
    ClickTab(&designer, "Consulta");
    ClickButton(&designer, "btnTestQuery");
    EXPECT_EQ(seenParams.size(), 1u);
    auto* table = designer.findChild<QTableWidget*>("tblRows");
    EXPECT_EQ(static_cast<std::size_t>(table->rowCount()), rows);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text().toStdString(), "CDLOJA");
    auto* params = designer.findChild<QTableWidget*>("tblParams");
    EXPECT_EQ(params->item(0, 0)->text().toStdString(), "P_CDFILIAL");
    // Column 0 holds the parameter's name and column 2 the value it was given by the screen's
    // filters.
    EXPECT_EQ(params->item(0, 2)->text().toStdString(), "0001");
    auto* sql = designer.findChild<QPlainTextEdit*>("edtSql");
    sql->setPlainText("SELECT\n  NOPE\nFROM LOJA");
    ClickButton(&designer, "btnTestQuery");
    EXPECT_NE(designer.findChild<QLabel*>("lblQueryError")->text().toStdString().find("NOPE"),
              std::string::npos);
    // The rows of the first, working run must not stay beside the error of the second.
    EXPECT_EQ(table->rowCount(), 0);
    // The text went into the definition as an edit of its own.
    EXPECT_TRUE(designer.isWindowModified());
    // Replacing the whole text counts as one step, so a single undo brings both the model and the
    // title back to unmodified.
    ClickButton(&designer, "btnUndo");
    EXPECT_FALSE(designer.Model().Modified());
    EXPECT_FALSE(designer.isWindowModified()) << sql->toPlainText().toStdString();
    EXPECT_EQ(sql->toPlainText().split('\n').first().toStdString(), "SELECT");
  });
}

TEST_F(DesignerWindow, AGroupsNewFieldTakesItsFooterAlongAndGroupsChangePlaces) {
  Design(2, [](TDesignerWindow& designer) {
    const TDesignerModel& model = designer.Model();
    designer.Page().View().Select({"bndGrupoTipo"});
    ASSERT_TRUE(designer.Page().Grid().Set("GroupField", "CDSERVFILI"));
    // The footer is found by the new field, though only the header was edited: had it kept the old
    // field, the lookup would not give bndRodapeTipo.
    EXPECT_EQ(model.Definition().GroupFooter("CDSERVFILI")->Name().bytes(), "bndRodapeTipo");
    // The group's header is still selected, so it is the one that goes up, ahead of
    // bndGrupoCliente.
    ClickButton(&designer, "btnGroupUp");
    const std::vector<TReportBand*> headers = model.Definition().GroupHeaders();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0]->Name().bytes(), "bndGrupoTipo");
    EXPECT_EQ(headers[1]->Name().bytes(), "bndGrupoCliente");
  });
}

TEST_F(DesignerWindow, TextsKindsAndTypesReadInPortugueseAndTheFileKeepsItsForm) {
  // A text written in a form of its own, which the file keeps while another line is edited.
  const std::string odd = "      Caption = 'Total'#32'geral'";
  {
    std::string text = FileText(Shipped(0));
    const std::size_t at = text.find("      Caption = 'Total geral'");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("      Caption = 'Total geral'").size(), odd);
    // Binary mode keeps the line ends as they are, and the unnamed stream is closed at the end of
    // the statement, so the text is on disk before it is read again.
    std::ofstream(Shipped(0), std::ios::binary) << text;
  }
  // Read after the odd line was written: if saving put that line into the usual form, it would
  // show up as a second changed line at the end.
  const std::string before = FileText(Shipped(0));
  Design(0, [](TDesignerWindow& designer) {
    ClickTab(&designer, "Faixas");
    auto* bands = designer.findChild<QPlainTextEdit*>("edtBands");
    const std::string shown = bands->toPlainText().toStdString();
    EXPECT_NE(shown.find("Caption = 'Período: '"), std::string::npos);
    EXPECT_NE(shown.find("Caption = 'Total geral'"), std::string::npos);
    // Character codes are shown as letters in the editor, so no # may remain, not even in the
    // caption written with #32.
    EXPECT_EQ(shown.find('#'), std::string::npos);
    // The editor takes letters as they are, but a quote inside a text is still doubled: ''1''
    // stands for '1'.
    bands->setPlainText(bands->toPlainText().replace("'Período: '", "'Períodos: ''1'' '"));
    ClickTab(&designer, "Consulta");
    ClickButton(&designer, "btnTestQuery");
    auto* params = designer.findChild<QTableWidget*>("tblParams");
    ASSERT_GT(params->rowCount(), 8);
    EXPECT_EQ(params->item(0, 1)->text().toStdString(), "texto");
    EXPECT_EQ(params->item(7, 1)->text().toStdString(), "data e hora");
    auto* fields = designer.findChild<QListWidget*>("lstFields");
    ASSERT_GT(fields->count(), 4);
    EXPECT_EQ(fields->item(4)->text().toStdString(), "QTITENS  (número)");
    ClickButton(&designer, "btnSave");
  });
  // On saving, the edited line gets its character codes back, í as #237, and keeps its doubled
  // quotes; the other lines, the odd one among them, stay byte for byte.
  EXPECT_EQ(ChangedLines(before, FileText(Shipped(0))),
            std::vector<std::string>{"      Caption = 'Per'#237'odo: ' ->       Caption = "
                                     "'Per'#237'odos: ''1'' '"});
}
// The designer over the tiny sample on each engine.
class DesignerOnEngine : public DesignerWindow, public ::testing::WithParamInterface<TTestEngine> {
 protected:
  void SetUp() override {
    // DesignerWindow's own SetUp opens the screen on the default database; this one opens it on
    // the engine's, once made.
    ReportFixture::SetUp();  // NOLINT(bugprone-parent-virtual-call): DesignerWindow's is skipped
    // GTEST_SKIP returns from SetUp and the test's body doesn't run, so no database is made for an
    // engine that isn't running.
    if (!EngineAvailable(GetParam())) {
      GTEST_SKIP() << "the test script starts " << TestEngineName(GetParam());
    }
    // The database has to be in options_ before OpenScreen runs, as the screen opens on it. The
    // same sample call fills it on each engine, so the expected names can be the same for all
    // three.
    options_.db = MakeEngineDatabase(GetParam(), "designer_tiny", [](QSqlDatabase& db) {
      sample::MakeSample(db, sample::SampleSize::Tiny, 7);
    });
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
  }
};

TEST_P(DesignerOnEngine, TheFieldListNamesTheColumnsAsTheDefinitionWritesThemAndSoDoesADrop) {
  Design(0, [](TDesignerWindow& designer) {
    // A column that no field names yet, written in small letters in the text of each engine's
    // dialect: it keeps the query's spelling.
    ClickTab(&designer, "Consulta");
    // The query has a text for each dialect, and the engine under test decides which one runs.
    // Editing all three makes the new column appear on any of them.
    for (const char* name : {"edtSql", "edtSqlIb", "edtSqlPg"}) {
      auto* text = designer.findChild<QPlainTextEdit*>(name);
      text->setPlainText(text->toPlainText().replace(
          "F.NMFILIAL\nFROM", "F.NMFILIAL, MIN(V.CDFILIAL) AS filialDaVenda\nFROM"));
    }
    ClickButton(&designer, "btnTestQuery");
    TFieldList& fields = designer.Page().Fields();
    std::vector<std::string> names;
    for (int i = 0; i < fields.count(); ++i) {
      const QString text = fields.item(i)->text();
      // Cuts the type off an item's text: "QTITENS  (número)" gives "QTITENS".
      names.push_back(text.left(text.indexOf("  (")).toStdString());
    }
    // PostgreSQL folds a name without quotes to small letters and Firebird to capitals, yet the
    // list has to read the same on each: filialDaVenda keeps its mixed case.
    EXPECT_EQ(names,
              (std::vector<std::string>{"CDLOJA", "NMLOJA", "CDSERVFILI", "NMSERVICO", "QTITENS",
                                        "QTITEM", "VRTOTITEM", "NMFILIAL", "filialDaVenda"}));
    auto* rows = designer.findChild<QTableWidget*>("tblRows");
    ASSERT_GT(rows->columnCount(), 0);
    EXPECT_EQ(rows->horizontalHeaderItem(0)->text().toStdString(), "CDLOJA");
    // Dropped on the detail band, a field takes the definition's name of its column.
    TDesignView& view = designer.Page().View();
    // Item 0, CDLOJA, is a column of the report as it was; item 8, filialDaVenda, is the one just
    // added to the query.
    for (int i : {0, 8}) {
      SCOPED_TRACE(names[static_cast<std::size_t>(i)]);
      const QRectF service = view.WidgetBox("fldServico");
      DropField(view, fields, fields.item(i), QPointF(service.left() + 2, service.center().y()));
      ASSERT_EQ(view.Selection().size(), 1u);
      const auto* dropped = dynamic_cast<const TReportField*>(
          designer.Model().Definition().FindComponent(view.Selection().front()));
      ASSERT_NE(dropped, nullptr);
      EXPECT_EQ(dropped->FieldName().ToUtf8(), names[static_cast<std::size_t>(i)]);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Engines, DesignerOnEngine,
                         ::testing::Values(TTestEngine::SQLite, TTestEngine::PostgreSQL,
                                           TTestEngine::Firebird),
                         [](const ::testing::TestParamInfo<TTestEngine>& engine) {
                           // The engine's name becomes the end of the test's name, so a failure
                           // tells which engine it was on; gtest takes only letters, digits and
                           // underscores there.
                           return std::string(TestEngineName(engine.param));
                         });
}  // namespace

// Follows one chart from a refused place through adding, editing, trying out, undoing and redoing
// to the saved file, with the text compared at each step.
TEST_F(DesignerWindow, AChartFromThePaletteDrawsTheTryOutsPointsAndUndoRedoAndSaveKeepItsBytes) {
  expectedMessages = {
      "Um gráfico fica num rodapé de grupo ou no resumo, onde os seus dados estão completos: "
      "selecione uma dessas faixas."};
  const std::string file = Shipped(0);
  const std::string shipped = FileText(file);
  Design(0, [&](TDesignerWindow& designer) {
    TDesignView& view = designer.Page().View();
    TPropertyGrid& grid = designer.Page().Grid();
    // A chart has no complete data in the detail band.
    view.Select({"bndDetalhe"});
    const std::string before = designer.Model().Text();
    ClickButton(&designer, "btnAddChart");
    // The refused click leaves the text as it was; the single message set at the start belongs to
    // it.
    EXPECT_EQ(designer.Model().Text(), before);

    std::vector<std::string> texts{before};
    view.Select({"bndRodapeLoja"});
    // The later selection replaces the one before, so the chart goes to the summary and not to the
    // store's footer.
    view.Select({"bndResumo"});
    ClickButton(&designer, "btnAddChart");
    ASSERT_EQ(view.Selection(), TNames{"cht1"});
    texts.push_back(designer.Model().Text());
    // The whole object is compared, so this fixes the defaults of a new chart: its place, its
    // size, its kind, the title Gráfico with á as #225, and the total it takes its points from.
    EXPECT_NE(texts.back().find("    object cht1: TReportChart\n"
                                "      Left = 0\n"
                                "      Top = 0\n"
                                "      Width = 300\n"
                                "      Height = 150\n"
                                "      Kind = ckColumn\n"
                                "      Title = 'Gr'#225'fico'\n"
                                "      GroupTotal = 'totLojaItens'\n"
                                "    end\n"),
              std::string::npos);
    // The grid is given the word it shows, Pizza, while the file gets the identifier ckPie; a
    // total's name is the same in both.
    const std::tuple<const char*, const char*, std::vector<std::string>> edits[] = {
        {"Kind", "Pizza", {"      Kind = ckColumn ->       Kind = ckPie"}},
        {"GroupTotal",
         "totLojaValor",
         {"      GroupTotal = 'totLojaItens' ->       GroupTotal = 'totLojaValor'"}}};
    for (const auto& [property, value, changed] : edits) {
      SCOPED_TRACE(property);
      ASSERT_TRUE(grid.Set(property, QString::fromUtf8(value)));
      EXPECT_EQ(ChangedLines(texts.back(), designer.Model().Text()), changed);
      texts.push_back(designer.Model().Text());
    }
    // A property the chart did not write yet is one line more, and the rest stays.
    ASSERT_TRUE(grid.Set("Colors", "clNavy, #FF8000, clGreen"));
    const std::string colours = "      Colors = 'clNavy, #FF8000, clGreen'\n";
    const std::size_t added = designer.Model().Text().find(colours);
    ASSERT_NE(added, std::string::npos);
    std::string without = designer.Model().Text();
    // ChangedLines would report only that the line counts differ, so the new line is cut out and
    // what remains has to equal the text before it.
    without.erase(added, colours.size());
    EXPECT_EQ(without, texts.back());
    texts.push_back(designer.Model().Text());

    // Drawn with no points until a try-out, then with the try-out's.
    auto chartOf = [&view]() -> const TPageChart* {
      for (const TPageChart& chart : view.Design().page.charts) {
        if (chart.element.ToUtf8() == "cht1") return &chart;
      }
      return nullptr;
    };
    ASSERT_NE(chartOf(), nullptr);
    EXPECT_TRUE(chartOf()->points.empty());
    ClickButton(&designer, "btnTryOut");
    std::vector<std::pair<std::string, double>> tried;
    for (const TPageChart& chart : designer.Pages().Charts()) {
      // Gathers the points of this chart alone from the printed pages, to be compared with those
      // in the design view.
      if (chart.element.ToUtf8() != "cht1") continue;
      for (const TChartPoint& point : chart.points)
        tried.push_back({point.category.ToUtf8(), point.value});
    }
    ASSERT_GT(tried.size(), 1u);
    ASSERT_NE(chartOf(), nullptr);
    // Has to hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(chartOf()->points.size(), tried.size());
    for (std::size_t p = 0; p < tried.size(); ++p) {
      EXPECT_EQ(chartOf()->points[p].category.ToUtf8(), tried[p].first);
      EXPECT_EQ(chartOf()->points[p].value, tried[p].second);
    }
    EXPECT_EQ(chartOf()->kind, TChartKind::ckPie);

    // There are five texts and four steps: the chart, its kind, its total and its colours. The
    // try-out between them must not have added a step, or the first undo would not reach the
    // fourth text.
    for (std::size_t i = texts.size() - 1; i > 0; --i) {
      ClickButton(&designer, "btnUndo");
      EXPECT_EQ(designer.Model().Text(), texts[i - 1]);
    }
    EXPECT_EQ(designer.Model().Text(), shipped);
    for (std::size_t i = 1; i < texts.size(); ++i) {
      ClickButton(&designer, "btnRedo");
      EXPECT_EQ(designer.Model().Text(), texts[i]);
    }
    ClickButton(&designer, "btnSave");
    // The file has to hold exactly the text after the last redo, and loading it shows that the
    // chart is read back under its name.
    EXPECT_EQ(FileText(file), texts.back());
    auto saved = TReportDefinition::Load(file);
    ASSERT_NE(saved->FindComponent("cht1"), nullptr);
  });
}

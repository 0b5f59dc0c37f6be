// The designer's steps of scripted sessions on the real host: a designer that stays open takes the
// steps that follow; closing it with unsaved edits fails unless an answer came first; undo, redo
// and save act as the buttons do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include "ReportFixture.h"
#include "qr/DefinitionText.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"
#include "qr/WholeFile.h"

namespace {
class DesignerSteps : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
  }
  // The steps played inside the designer of the third report.
  ::testing::AssertionResult Design(const std::string& steps) {
    return Play("select cbbReportNames 2\nanswer designer stay\nclick sbtReportEdit\n" + steps);
  }
  int LeftOf(const char* element) {
    auto definition = TReportDefinition::Load(Shipped(2));
    return dynamic_cast<const TReportElement*>(definition->FindComponent(element))->Left();
  }
};

// Another person's save of the file, through a rename as every save is, made once a designer shows:
// after it read the file.
class SavedByAnother : public QObject {
 public:
  SavedByAnother(std::string file, std::string text)
      : file_(std::move(file)), text_(std::move(text)) {
    qApp->installEventFilter(this);
  }
  ~SavedByAnother() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == "qrDesigner" && !saved_) {
      WriteWholeFile(file_, text_);
      saved_ = true;
    }
    return false;
  }

 private:
  std::string file_;
  std::string text_;
  bool saved_ = false;
};

TEST_F(DesignerSteps, ASaveOfAFileThatAnotherPersonSavedSinceAsksAndLosesNoVersionUnanswered) {
  const std::string ours = "designer drag fldValor -10 0\nexpect designer fldValor Left \"425\"\n";
  const std::string name = "rptSvc471_03_cliente";
  // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): a table, its fields in reading order
  struct Case {
    std::string steps;
    bool played;
    const char* title;  // what the file then holds
    int left;
  };
  const Case cases[] = {
      // Recarregar drops the edits and shows theirs, which the file keeps.
      {ours + "answer changed reload\ndesigner save\nexpect designer " + name +
           " Title \"Deles\"\nexpect designer fldValor Left \"435\"\ndesigner close\n",
       true, "Deles", 435},
      // Salvar mesmo assim writes ours over theirs.
      {ours + "answer changed save\ndesigner save\ndesigner close\n", true, nullptr, 425},
      // Cancelar keeps both: theirs in the file, ours in the designer.
      {ours + "answer changed cancel\ndesigner save\nexpect designer fldValor Left \"425\"\n"
              "answer unsaved discard\ndesigner close\n",
       true, "Deles", 435},
      // The save of a close with unsaved edits asks as well.
      {ours + "answer unsaved save\nanswer changed save\ndesigner close\n", true, nullptr, 425},
      // Unanswered, the question cancels and the step fails.
      {ours + "designer save\n", false, "Deles", 435},
  };
  const std::string shipped = FileText(Shipped(2));
  const std::string shippedTitle = TReportDefinition::Read(shipped, Shipped(2))->Title().ToUtf8();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    WriteWholeFile(Shipped(2), shipped);
    const SavedByAnother another(Shipped(2), RetitleDefinition(shipped, "Deles"));
    EXPECT_EQ(static_cast<bool>(Design(c.steps)), c.played);
    auto definition = TReportDefinition::Load(Shipped(2));
    EXPECT_EQ(definition->Title().ToUtf8(), c.title ? c.title : shippedTitle);
    EXPECT_EQ(LeftOf("fldValor"), c.left);
  }
}

TEST_F(DesignerSteps, ClosingWithUnsavedEditsFailsUnlessAnAnswerCameFirst) {
  const std::string before = FileText(Shipped(2));
  const ::testing::AssertionResult refused =
      Design("designer drag fldValor -10 0\ndesigner close\n");
  ASSERT_FALSE(refused);
  EXPECT_NE(std::string(refused.message()).find("script:5: designer close"), std::string::npos)
      << refused.message();
  EXPECT_NE(std::string(refused.message()).find("found: unsaved edits"), std::string::npos);
  EXPECT_EQ(FileText(Shipped(2)), before);

  ASSERT_TRUE(
      Design("designer drag fldValor -10 0\nexpect designer fldValor Left \"425\"\n"
             "answer unsaved discard\ndesigner close\n"));
  EXPECT_EQ(FileText(Shipped(2)), before);

  ASSERT_TRUE(
      Design("designer drag fldValor -10 0\nanswer unsaved save\ndesigner close\n"
             "expect cbbReportNames.ItemIndex \"2\"\n"));
  EXPECT_EQ(LeftOf("fldValor"), 425);
}

TEST_F(DesignerSteps, UndoRedoAndSaveActAsTheirButtons) {
  ASSERT_TRUE(
      Design("designer drag fldValor -10 0\n"
             "designer drag fldValor -10 0\n"
             "expect designer fldValor Left \"415\"\n"
             "designer undo\n"
             "expect designer fldValor Left \"425\"\n"
             "designer undo\n"
             "expect designer fldValor Left \"435\"\n"
             "designer redo\n"
             "designer save\n"
             "designer close\n"));
  EXPECT_EQ(LeftOf("fldValor"), 425);
  // Nothing left to undo fails the step.
  const ::testing::AssertionResult nothing = Design("designer undo\n");
  ASSERT_FALSE(nothing);
  EXPECT_NE(std::string(nothing.message()).find("an edit to undo"), std::string::npos)
      << nothing.message();
}

TEST_F(DesignerSteps, AListTakesAValueAsTheDefinitionWritesItOrAsTheListShowsIt) {
  ASSERT_TRUE(
      Design("designer select fldValor\n"
             "designer set Alignment \"Centralizado\"\n"
             "expect designer fldValor Alignment \"taCenter\"\n"
             "designer set Alignment \"taLeftJustify\"\n"
             "expect designer fldValor Alignment \"taLeftJustify\"\n"
             "designer set Alignment \"meio\"\n"
             "expect message \"Unknown value meio\"\n"
             "expect designer fldValor Alignment \"taLeftJustify\"\n"
             "designer set Font.Style \"fsItalic, fsBold\"\n"
             "expect designer fldValor Font.Style \"[fsBold,fsItalic]\"\n"
             "answer unsaved discard\n"
             "designer close\n"));
}

TEST_F(DesignerSteps, AStepThatDoesNotHoldNamesWhatItExpected) {
  struct Case {
    const char* steps;
    const char* expected;
  };
  const Case cases[] = {
      {"designer select semNome\n", "an element or band semNome"},
      {"designer set Altura \"3\"\n", "a property Altura in the property grid"},
      {"designer add TReportImage bndResumo\n", "a kind of element such as TReportLabel"},
      {"designer add TReportLabel fldValor\n", "a band fldValor"},
      {"designer drag semNome 1 1\n", "an element semNome on the page"},
      {"designer select fldValor\n", "designer close before the end of the script"},
      {"answer changed keep\n", "answer changed reload, answer changed save or answer changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const ::testing::AssertionResult result = Design(c.steps);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.expected), std::string::npos)
        << result.message();
  }
  const ::testing::AssertionResult closed = Play("designer close\n");
  EXPECT_NE(std::string(closed.message()).find("an open designer"), std::string::npos);
}
TEST_F(DesignerSteps, TestarAndTestarAConsultaAreStepsWhoseRowsPagesAndErrorsAreExpected) {
  const std::size_t rows = StoreServiceRows();
  ASSERT_TRUE(PrintToPdf(0, Temp("pages.pdf")));
  const std::string first = PdfLines(Temp("pages.pdf")).back();
  const std::string pages = first.substr(first.rfind(' ') + 1);
  ASSERT_GE(std::stoi(pages), 1) << first;
  const std::string open = "select cbbReportNames 0\nanswer designer stay\nclick sbtReportEdit\n";
  seenParams.clear();
  EXPECT_TRUE(Play(open + "designer test query\nexpect designer rows " + std::to_string(rows) +
                   "\nexpect designer error \"\"\ndesigner test\nexpect designer pages " + pages +
                   "\ndesigner close\n"));
  // Raised as the designer opened, at Testar a consulta and at Testar.
  EXPECT_EQ(seenParams.size(), 3u);
  // What did not hold names what was found.
  const struct {
    std::string steps;
    std::string expected;
  } refused[] = {
      {"designer test query\nexpect designer rows " + std::to_string(rows + 1) + "\n",
       std::to_string(rows) + " rows"},
      {"designer test\nexpect designer pages " + std::to_string(std::stoi(pages) + 1) + "\n",
       pages + " pages"},
      {"designer test query\nexpect designer error \"NOPE\"\n", "an error of the query with"},
      {"expect designer rows \"3\"\n", "expect designer rows N"},
      {"designer test queries\n", "designer select|set|drag|add|undo|redo|test|test query"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.steps);
    const ::testing::AssertionResult result = Play(open + c.steps);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.expected), std::string::npos)
        << result.message();
  }
  // A query that does not run: Testar a consulta shows why, Testar says it in a message.
  std::string text = FileText(Shipped(0));
  for (std::size_t at = 0; (at = text.find("'  V.CDLOJA, L.NMLOJA,", at)) != std::string::npos;) {
    text.replace(at, 22, "'  V.NOPE, L.NMLOJA,");
  }
  WriteWholeFile(Shipped(0), text);
  const std::string fault = "expect message \"qryRelatorio: no such column: V.NOPE\"\n";
  EXPECT_TRUE(Play(open + fault +
                   "designer test query\nexpect designer error \"no such column: V.NOPE\"\n"
                   "expect designer rows 0\ndesigner test\n" +
                   fault + "designer close\n"));
}
}  // namespace

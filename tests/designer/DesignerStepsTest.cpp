// The designer's steps of scripted sessions on the real host: a designer that stays open takes the
// steps that follow; closing it with unsaved edits fails unless an answer came first; undo, redo
// and save act as the buttons do.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"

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
}  // namespace

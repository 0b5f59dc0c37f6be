// The designer's saves rewrite only what an edit concerns: every shipped definition opened and
// saved unchanged is the same byte for byte, and a move, a resize, a property, a new or removed
// element change only their own lines; undo and redo give back the exact texts.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "qr/ReportBands.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"
#include "qr/WholeFile.h"
#include "qr/designer/DefinitionSource.h"
#include "qr/designer/DesignerModel.h"
#include "rtl/Exceptions.h"

namespace {
// Each name serves twice: as a file under REPORTS_DIR and as the name of its copy in a test's own
// folder.
const char* const kShipped[] = {"Svc471_01_loja.rep", "Svc471_02_caixa.rep",
                                "Svc471_03_cliente.rep"};

std::string ShippedPath(const char* file) {
  return std::string(REPORTS_DIR) + "/" + file;
}

// Splits at each '\n' and leaves the '\n' out. An empty line in the middle is kept, but a final
// '\n' adds no empty last line, so "a\n\nb\n" and "a\n\nb" both give "a", "", "b". A difference in
// the final newline alone therefore does not show in Changed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines of after that are not those of before, as "-old" and "+new" lines, for texts whose
// changes leave the line count alone or add or take lines in one place.
std::vector<std::string> Changed(const std::string& before, const std::string& after) {
  const std::vector<std::string> a = Lines(before), b = Lines(after);
  // The equal lines at the start are counted first, then those at the end; what lies between them
  // is the change.
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  // The tail may only take lines that the head has not taken. With "x", "x" before and "x", "x",
  // "x" after, the head is 2 and nothing is left for the tail, so the result is one "+x". Without
  // this bound the repeated lines would count twice and the added one would be lost.
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  std::vector<std::string> out;
  // The old lines all come before the new ones, so two neighbouring lines changed together give
  // "-", "-", "+", "+". An unchanged line between two changed ones would be listed both ways.
  for (std::size_t i = head; i < a.size() - tail; ++i) out.push_back("-" + a[i]);
  for (std::size_t i = head; i < b.size() - tail; ++i) out.push_back("+" + b[i]);
  return out;
}

class DefinitionSource : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so every test has a folder of its own, deleted
  // with it.
  QTemporaryDir dir_;
  // A copy of a shipped definition that the test may change.
  std::string Copy(const char* file) {
    std::string copy = dir_.path().toStdString() + "/" + file;
    // copy_file throws when the target exists, so a test can copy a given definition only once.
    std::filesystem::copy_file(ShippedPath(file), copy);
    return copy;
  }
};

TEST_F(DefinitionSource, EveryShippedDefinitionOpenedAndSavedIsTheSameByteForByte) {
  for (const char* file : kShipped) {
    SCOPED_TRACE(file);
    const std::string copy = Copy(file);
    const std::string before = ReadDefinitionText(copy);
    TDesignerModel model(copy);
    EXPECT_FALSE(model.Modified());
    // Saved although nothing is modified: the file must come out the same even so.
    model.Save();
    EXPECT_EQ(ReadDefinitionText(copy), before);
    // A change and its undo also come back to the very bytes.
    TSourceEdit edit;
    model.Source().SetProperty(edit, *model.Source().Find("bndDetalhe"), "Height",
                               IntegerValue(40));
    model.Apply(edit, "altura");
    EXPECT_TRUE(model.Modified());
    model.Steps().undo();
    // Modified goes by the step last saved and not by whether edits were ever made: undoing the
    // only edit since the save clears it.
    EXPECT_FALSE(model.Modified());
    model.Save();
    EXPECT_EQ(ReadDefinitionText(copy), before);
  }
}

TEST_F(DefinitionSource, AnEditChangesOnlyTheLinesItConcerns) {
  const std::string text = ReadDefinitionText(ShippedPath("Svc471_03_cliente.rep"));
  // One source serves all the cases. An edit only gathers changes, and AppliedTo returns a new
  // text, so each case starts from the shipped text and none sees the change of another.
  const TDefinitionSource source(text);
  auto element = [&](const char* name) { return *source.Find(name); };
  struct Case {
    const char* edit;
    std::function<void(TSourceEdit&)> make;
    std::vector<std::string> changed;
  };
  TDfmObject added;
  added.name = "lblNovo";
  added.className = "TReportLabel";
  // The é is two bytes in this UTF-8 source but one character, code 233, in the definition, hence
  // the 'M'#233'dia' expected below.
  added.properties.push_back({"Caption", TextValue(AnsiString::FromUtf8("Média")), 0});
  // The expected lines quote the shipped customer report, indentation and values included, so a
  // change to that file's layout has to be followed here. Position 99 is past the last element of
  // the band and means its end.
  const Case cases[] = {
      {"a move",
       [&](TSourceEdit& e) {
         // Both properties go into one edit, so a move along two axes is a single change of the
         // text.
         source.SetProperty(e, element("fldValor"), "Left", IntegerValue(400));
         source.SetProperty(e, element("fldValor"), "Top", IntegerValue(1));
       },
       {"-      Left = 435", "-      Top = 0", "+      Left = 400", "+      Top = 1"}},
      {"a resize",
       [&](TSourceEdit& e) {
         source.SetProperty(e, element("fldItens"), "Width", IntegerValue(70));
       },
       {"-      Width = 60", "+      Width = 70"}},
      {"a caption with an accent",
       [&](TSourceEdit& e) {
         source.SetProperty(e, element("lblServico"), "Caption",
                            TextValue(AnsiString::FromUtf8("Serviço prestado")));
       },
       {"-      Caption = 'Servi'#231'o'", "+      Caption = 'Servi'#231'o prestado'"}},
      {"a property the element did not set",
       [&](TSourceEdit& e) {
         source.SetProperty(e, element("fldServico"), "Font.Style",
                            SetValue({"fsBold", "fsItalic"}));
       },
       {"+      Font.Style = [fsBold, fsItalic]"}},
      {"a new element at the end of its band",
       [&](TSourceEdit& e) { source.Insert(e, element("bndResumo"), 99, added); },
       {"+    object lblNovo: TReportLabel", "+      Caption = 'M'#233'dia'", "+    end"}},
      {"an element taken out",
       [&](TSourceEdit& e) { source.Remove(e, element("lblLinhas")); },
       {"-    object lblLinhas: TReportLabel", "-      Left = 213", "-      Top = 6",
        "-      Width = 60", "-      Height = 12", "-      Caption = 'linhas'",
        "-      CountOf = 'cntServicos'", "-      SingularCaption = 'linha'", "-    end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    TSourceEdit edit;
    c.make(edit);
    const std::string after = edit.AppliedTo(text);
    EXPECT_EQ(Changed(text, after), c.changed);
    // The right lines are not enough: the new text must also still be read as a definition.
    EXPECT_NO_THROW(TReportDefinition::Read(after, c.edit));
  }
}

TEST_F(DefinitionSource, AnElementMovedToAnotherBandKeepsItsLinesAndPrintsThere) {
  const std::string text = ReadDefinitionText(ShippedPath("Svc471_03_cliente.rep"));
  const TDefinitionSource source(text);
  TSourceEdit edit;
  // Position 0 puts the label before the elements that the footer already has.
  source.Move(edit, *source.Find("lblLinhas"), *source.Find("bndRodapePagina"), 0);
  const std::string after = edit.AppliedTo(text);
  auto definition = TReportDefinition::Read(after, "moved");
  const TReportBand* footer = definition->BandOf(TBandType::rbPageFooter);
  // An ASSERT, because the next line takes the first element, which an empty band would not have.
  ASSERT_EQ(footer->Elements().size(), 3u);
  EXPECT_EQ(footer->Elements()[0]->Name().bytes(), "lblLinhas");
  EXPECT_EQ(definition->BandOf(TBandType::rbSummary)->Elements().size(), 6u);
  // The label's lines are moved as they are, neither rewritten nor indented anew, so the length
  // stays the same.
  EXPECT_EQ(after.size(), text.size());
}

TEST_F(DefinitionSource, UndoAndRedoGiveBackTheExactTexts) {
  const std::string copy = Copy("Svc471_02_caixa.rep");
  TDesignerModel model(copy);
  // texts[0] is the text as opened and texts[1] to texts[3] follow Left = 10, 20 and 30. Undoing
  // step i must give texts[i - 1], and redoing it texts[i].
  std::vector<std::string> texts{model.Text()};
  for (int left : {10, 20, 30}) {
    TSourceEdit edit;
    // The element is looked up again in each round because the edit before it has changed the text
    // that the source describes.
    model.Source().SetProperty(edit, *model.Source().Find("fldValor"), "Left", IntegerValue(left));
    // Three edits of the same property under the same label stay three steps; merged into one, the
    // first undo would go straight back to texts[0].
    model.Apply(edit, "mover");
    texts.push_back(model.Text());
  }
  for (int i = 3; i > 0; --i) {
    model.Steps().undo();
    EXPECT_EQ(model.Text(), texts[static_cast<std::size_t>(i - 1)]);
  }
  for (int i = 1; i <= 3; ++i) {
    model.Steps().redo();
    EXPECT_EQ(model.Text(), texts[static_cast<std::size_t>(i)]);
    // The definition must follow the text through each step and not only the text itself.
    EXPECT_EQ(model.Definition().FindComponent("fldValor") != nullptr, true);
  }
}

TEST_F(DefinitionSource, AnEditWhoseTextDoesNotReadIsRefusedAndChangesNothing) {
  const std::string copy = Copy("Svc471_01_loja.rep");
  TDesignerModel model(copy);
  const std::string before = model.Text();
  TSourceEdit edit;
  model.Source().SetProperty(edit, *model.Source().Find("bndDetalhe"), "Height",
                             IntegerValue(5000));
  try {
    model.Apply(edit, "altura");
    // Not FAIL, which would leave the test here: the checks on the text and the steps below still
    // run.
    ADD_FAILURE() << "applied";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().ToUtf8().find("does not fit on a page"), std::string::npos);
  }
  EXPECT_EQ(model.Text(), before);
  // A refused edit must leave no step behind, or an undo would have nothing to take back.
  EXPECT_FALSE(model.Steps().canUndo());
}
// A definition written by hand on few lines: each edit still gives a text that reads, with the
// change made.
TEST_F(DefinitionSource, EditsOfADefinitionWrittenOnFewLinesStillRead) {
  // The first "end" on the band's line closes the label l and the second the band d. Elements and
  // properties share lines here, so an edit cannot work by whole lines.
  const std::string text =
      "object r: TReportDefinition Title = 'a'\n"
      "  object q: TADOIBQuery SQL.Strings = ('SELECT 1 AS X') end\n"
      "  object d: TReportBand BandType = rbDetail object l: TReportLabel Caption = 'x' end end\n"
      "end";
  const TDefinitionSource source(text);
  TDfmObject label;
  label.name = "lblNovo";
  label.className = "TReportLabel";
  struct Case {
    const char* edit;
    std::function<void(TSourceEdit&)> make;
    // Asks the definition that was read and not its lines, as the layout of the result is left
    // open here.
    std::function<bool(const TReportDefinition&)> holds;
  };
  // Gives null when the name is absent or is not a label, which the last case relies on. The cases
  // that read a property need the label to be there.
  auto element = [](const TReportDefinition& d, const char* name) {
    return dynamic_cast<const TReportLabel*>(d.FindComponent(name));
  };
  // The band d holds only l, so position 9 means after it and position 0 before it.
  const Case cases[] = {
      {"a property of the root after its header's line",
       [&](TSourceEdit& e) { source.SetProperty(e, source.Root(), "ReportCode", TextValue("R")); },
       [](const TReportDefinition& d) { return d.ReportCode() == "R"; }},
      {"a property after a value that shares its line",
       [&](TSourceEdit& e) { source.SetProperty(e, *source.Find("l"), "Left", IntegerValue(7)); },
       [&](const TReportDefinition& d) { return element(d, "l")->Left() == 7; }},
      {"an element after one whose end shares its line",
       [&](TSourceEdit& e) { source.Insert(e, *source.Find("d"), 9, label); },
       [&](const TReportDefinition& d) { return element(d, "lblNovo") != nullptr; }},
      {"an element before one that does not start its line",
       [&](TSourceEdit& e) { source.Insert(e, *source.Find("d"), 0, label); },
       [&](const TReportDefinition& d) {
         return d.BandOf(TBandType::rbDetail)->Elements().front()->Name() == "lblNovo";
       }},
      {"a property in the middle of a line taken out",
       [&](TSourceEdit& e) { source.RemoveProperty(e, *source.Find("l"), "Caption"); },
       [&](const TReportDefinition& d) { return element(d, "l")->Caption().IsEmpty(); }},
      {"an element in the middle of a line taken out",
       [&](TSourceEdit& e) { source.Remove(e, *source.Find("l")); },
       [&](const TReportDefinition& d) { return element(d, "l") == nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    TSourceEdit edit;
    c.make(edit);
    const std::string after = edit.AppliedTo(text);
    try {
      // The definition that was read lives only until the end of this statement, so holds must not
      // keep pointers into it.
      EXPECT_TRUE(c.holds(*TReportDefinition::Read(after, c.edit))) << after;
    } catch (const EReadError& e) {
      // Caught here so that a text that does not read is shown whole and the remaining cases still
      // run.
      ADD_FAILURE() << e.Message().ToUtf8() << "\n" << after;
    }
  }
}
}  // namespace

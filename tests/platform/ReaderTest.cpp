// Definitions: the text form, visual inheritance, binding by name and the errors that name the
// line.
#include <gtest/gtest.h>

#include <limits>

#include "rtl/Exceptions.h"
#include "vcl/DfmTree.h"
#include "vcl/Forms.h"
#include "vcl/Reader.h"
#include "vcl/Resources.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypeInfo.h"

namespace {

TEST(DfmText, ReadsEveryKindOfValue) {
  const TDfmObject root = ParseDfm(
      "object a: TA\n"
      "  S = 'Servi'#231'o' +\n"
      "    ' ok'''\n"
      "  N = -11\n"
      "  F = 1.5\n"
      "  I = clInfoBk\n"
      "  Set = [fsBold, fsItalic]\n"
      "  L.Strings = (\n"
      "    'one'\n"
      "    'two')\n"
      "  C = <\n"
      "    item\n"
      "      Name = 'P'\n"
      "    end>\n"
      "  B = {0A FF}\n"
      "  object b: TB\n"
      "  end\n"
      "end\n");
  // Child objects are kept apart from properties, so b is not among the eight. The count is fatal
  // because the lines below index into the vector.
  ASSERT_EQ(root.properties.size(), 8u);
  // Adjacent quoted pieces and character codes join into one string, and a plus sign carries it on
  // to the next line. Code 231 becomes the single byte E7, and the doubled quote stands for one
  // quote.
  EXPECT_EQ(root.properties[0].value.AsString(), AnsiString("Servi\xE7o ok'"));
  EXPECT_EQ(root.properties[1].value.AsInteger(), -11);
  EXPECT_DOUBLE_EQ(root.properties[2].value.AsFloat(), 1.5);
  EXPECT_EQ(root.properties[3].value.AsIdentifier(), AnsiString("clInfoBk"));
  EXPECT_EQ(root.properties[4].value.names.size(), 2u);
  EXPECT_EQ(root.properties[5].value.AsStrings(), (std::vector<AnsiString>{"one", "two"}));
  // A collection value holds items, and each item is itself a list of properties: the first index
  // picks the item and the second its property.
  EXPECT_EQ(root.properties[6].value.items.at(0).at(0).value.AsString(), AnsiString("P"));
  EXPECT_EQ(root.properties[7].value.binary, std::string("\x0A\xFF", 2));
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].className, AnsiString("TB"));
  // What is written reads back the same.
  EXPECT_EQ(WriteDfm(ParseDfm(WriteDfm(root))), WriteDfm(root));
}

// Bitmaps are written as hexadecimal digits, two a byte, over many lines.
TEST(DfmText, ReadsBinaryDataOverLinesInEitherCaseAndRefusesWhatIsNoHexadecimal) {
  const TDfmObject root =
      ParseDfm("object a: TA\n  Glyph.Data = {\n    0aFf\n    10 E7}\n  N = 1\nend\n");
  EXPECT_EQ(root.properties.at(0).value.binary, std::string("\x0A\xFF\x10\xE7", 4));
  EXPECT_EQ(root.properties.at(1).line, 5);
  const std::pair<const char*, const char*> refused[] = {
      {"object a: TA\n  B = {0A\n  G1}\nend\n", "line 3: hexadecimal digits were expected"},
      {"object a: TA\n  B = {0A\n  F}\nend\n", "line 2: an odd number of hexadecimal digits"},
      {"object a: TA\n  B = {0A F", "line 2: hexadecimal digits were expected"},
  };
  for (const auto& [text, fault] : refused) {
    SCOPED_TRACE(text);
    try {
      ParseDfm(text);
      ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().bytes().find(fault), std::string::npos) << e.Message().bytes();
    }
  }
}

TEST(DfmText, NamesTheLineOfASyntaxError) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"object a: TA\n  S = 'open\nend\n", "line 2"},  {"object a: TA\n  N = 5\n", "line 3"},
      {"object a: TA\n  C = #300\nend\n", "line 2"},   {"object a TA\nend\n", "line 1"},
      {"object a: TA\n  B = {0A F}\nend\n", "line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseDfm(c.text);
      // This records a failure without throwing, so the handler below does not run and the loop
      // goes on to the next case.
      ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().bytes().find(c.line), std::string::npos) << e.Message().bytes();
    }
  }
}

std::string Repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Nesting past the reader's depth is refused at the line where it goes too deep, however deep
// the text goes; nesting up to it reads.
TEST(DfmText, RefusesNestingPastItsDepthWithTheLine) {
  struct Case {
    const char* kind;
    std::string text;
    const char* line;
  };
  // The depth is far past the limit of 100, so that a reader which recursed without checking would
  // be likely to exhaust the stack instead of raising the error.
  const int deep = 20000;
  const Case cases[] = {
      {"lists", "object a: TA\n  Tag = " + Repeated("(", deep) + Repeated(")", deep) + "\nend\n",
       "line 2"},
      {"objects", Repeated("object a: TA\n", deep) + Repeated("end\n", deep), "line 101"},
      {"collection items",
       "object a: TA\n  C = " + Repeated("<item C = ", deep) + Repeated(" end>", deep) + "\nend\n",
       "line 2"},
      {"lists on lines of their own",
       "object a: TA\n  L = " + Repeated("(\n", deep) + Repeated(")", deep) + "\nend\n",
       "line 101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    try {
      ParseDfm(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message().bytes(),
                std::string(c.line) + ": the definition nests deeper than 100 levels");
    }
  }
  // The root and 99 lists make exactly 100 levels, and so do the root and 99 objects after them.
  // Reading both in one text shows that a level is given back when its list closes; otherwise the
  // objects would start too deep.
  EXPECT_NO_THROW(ParseDfm("object a: TA\n  Tag = " + Repeated("(", 99) + Repeated(")", 99) + "\n" +
                           Repeated("object b: TB\n", 99) + Repeated("end\n", 99) + "end\n"));
}

TEST(DfmText, ReadsNumbersWithSignedExponentsAndRefusesOnesThatDoNotFit) {
  struct Read {
    const char* written;
    double value;
  };
  // Digits may be missing on one side of the point, as in "1." and "-.5". A point or an exponent
  // makes the value a Float even when it is whole, as 1e20 is.
  const Read reads[] = {{"1e-05", 1e-5},    {"1E+20", 1e20},
                        {"-2.5e3", -2500},  {"+7.25", 7.25},
                        {"5e-324", 5e-324}, {"1.", 1},
                        {"-.5", -0.5},      {"1.7976931348623157e+308", 1.7976931348623157e308}};
  for (const Read& r : reads) {
    SCOPED_TRACE(r.written);
    const TDfmObject root = ParseDfm(std::string("object a: TA\n  F = ") + r.written + "\nend\n");
    EXPECT_EQ(root.properties.at(0).value.kind, TDfmValue::Kind::Float);
    EXPECT_EQ(root.properties.at(0).value.AsFloat(), r.value);
  }
  // The sign has to be taken together with the digits: 9223372036854775808 does not fit a long
  // long without its minus, and the first refused case below is that very number.
  EXPECT_EQ(
      ParseDfm("object a: TA\n  N = -9223372036854775808\nend\n").properties.at(0).value.integer,
      std::numeric_limits<long long>::min());
  struct Refused {
    const char* written;
    const char* message;
  };
  // The message depends on the form of the text. With a point or an exponent it is judged as a
  // number, otherwise as a whole number, which is why a lone "-" gets the other wording.
  const Refused refused[] = {
      {"9223372036854775808",
       "'9223372036854775808' is not a whole number from -9223372036854775808 to "
       "9223372036854775807"},
      {"99999999999999999999", "'99999999999999999999' is not a whole number from"},
      {"1e400", "'1e400' is not a number, or one too large or too near zero to hold"},
      {"-1e400", "'-1e400' is not a number"},
      {"1e-400", "'1e-400' is not a number"},
      {"1e", "'1e' is not a number"},
      {"1e+", "'1e+' is not a number"},
      {"1.2.3", "'1.2.3' is not a number"},
      {"-", "'-' is not a whole number"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.written);
    try {
      ParseDfm(std::string("object a: TA\n  N = ") + r.written + "\nend\n");
      ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
      // Searching backwards from position 0 can match only at the start, so this checks a prefix.
      // The expected texts may therefore stop before the end of the message.
      EXPECT_EQ(e.Message().bytes().rfind(std::string("line 2: ") + r.message, 0), 0u)
          << e.Message().bytes();
    }
  }
}

// Every number the reader takes is written in a form that it reads back to the same value.
TEST(DfmText, WritesEveryNumberInAFormThatReadsBackToTheSameValue) {
  // Whole values such as 100 are the delicate ones: DecimalText gives "100", which the reader
  // would take for an integer. The written form must also mark the value as a Float.
  const double values[] = {0.00001, 1e20,   1e-300,  5e-324, std::numeric_limits<double>::max(),
                           -1e-7,   0.1,    1.0 / 3, 100,    123456789012345678.0,
                           -0.0,    2.5e-8, 1e16,    1e15};
  for (double value : values) {
    SCOPED_TRACE(value);
    TDfmObject root;
    root.name = "a";
    root.className = "TA";
    TDfmProperty p;
    p.name = "F";
    p.value.kind = TDfmValue::Kind::Float;
    p.value.number = value;
    root.properties.push_back(p);
    const std::string written = WriteDfm(root);
    const TDfmObject back = ParseDfm(written);
    EXPECT_EQ(back.properties.at(0).value.kind, TDfmValue::Kind::Float) << written;
    EXPECT_EQ(back.properties.at(0).value.number, value) << written;
    // Zero and minus zero compare equal as numbers, so the line above cannot notice a lost sign;
    // comparing the texts can, if the first one carried it.
    EXPECT_EQ(WriteDfm(back), written);
  }
}

// A base form and a form derived from it, each with a definition of its own.
class TTestBaseForm : public TForm {
  VCL_DECLARE_CLASS(TTestBaseForm)
 public:
  explicit TTestBaseForm(TComponent* owner) : TForm(owner) {}
  // The component pointers start null and are filled by the reader, which matches a component's
  // name to the fields listed in StaticClass.
  TLabel* lblTitle = nullptr;
  TEdit* edtCode = nullptr;
  std::vector<std::string> calls;
  void FormCreate(TObject*) { calls.push_back("base FormCreate"); }
  void edtCodeChange(TObject*) { calls.push_back("base edtCodeChange"); }
  // The extra char& differs from what a click event passes. The refusal test binds this handler to
  // OnClick to provoke the error about arguments.
  void edtCodeKeyPress(TObject*, char&) {}
};

// FormCreate is not virtual and merely hides the base's method. Which one an event runs is decided
// when the reader looks up the name, and the base's part runs only because the derived handler
// calls it.
class TTestDerivedForm : public TTestBaseForm {
  VCL_DECLARE_CLASS(TTestDerivedForm)
 public:
  explicit TTestDerivedForm(TComponent* owner) : TTestBaseForm(owner) {}
  TRadioButton* rdbAll = nullptr;
  TEdit* edtLinked = nullptr;
  void FormCreate(TObject* Sender) {
    calls.push_back("derived FormCreate");
    TTestBaseForm::FormCreate(Sender);
  }
  void rdbAllClick(TObject*) { calls.push_back("derived rdbAllClick"); }
};

// The description is built once, on the first call, and the reference stays valid afterwards. A
// field or handler has to be listed here under its exact name, since the reader knows of no others
// and refuses a definition that mentions one.
const TMetaClass& TTestBaseForm::StaticClass() {
  static const TMetaClass meta("TTestBaseForm", &TForm::StaticClass(), nullptr, [](TMetaClass& m) {
    VCL_FIELD(m, TTestBaseForm, lblTitle);
    VCL_FIELD(m, TTestBaseForm, edtCode);
    VCL_HANDLER(m, TTestBaseForm, FormCreate);
    VCL_HANDLER(m, TTestBaseForm, edtCodeChange);
    VCL_HANDLER(m, TTestBaseForm, edtCodeKeyPress);
  });
  return meta;
}

const TMetaClass& TTestDerivedForm::StaticClass() {
  // Naming the base's description as parent lets a lookup that fails here continue there. That is
  // how a derived form finds lblTitle and edtCodeChange, while its own FormCreate is met first.
  static const TMetaClass meta("TTestDerivedForm", &TTestBaseForm::StaticClass(), nullptr,
                               [](TMetaClass& m) {
                                 VCL_FIELD(m, TTestDerivedForm, rdbAll);
                                 VCL_FIELD(m, TTestDerivedForm, edtLinked);
                                 VCL_HANDLER(m, TTestDerivedForm, FormCreate);
                                 VCL_HANDLER(m, TTestDerivedForm, rdbAllClick);
                               });
  return meta;
}

// These components and values reach the derived form too, so the tests rely on them: MaxLength 4
// and Left 4 must survive, and edtCode must already exist for the duplicate case.
const char kBase[] =
    "object frmBase: TTestBaseForm\n"
    "  Caption = 'Base'\n"
    "  OnCreate = FormCreate\n"
    "  object lblTitle: TLabel\n"
    "    Left = 4\n"
    "    Caption = 'Base title'\n"
    "  end\n"
    "  object edtCode: TEdit\n"
    "    Left = 10\n"
    "    Top = 20\n"
    "    MaxLength = 4\n"
    "    OnChange = edtCodeChange\n"
    "  end\n"
    "end\n";

// Registers both definitions under their class names in capitals. The tests keep it as a local
// that lives through the form's creation. The base's size leaves out the terminating zero of the
// array, which is no part of the text.
struct Definitions {
  explicit Definitions(const std::string& derived)
      : derived_(derived),
        base("TTESTBASEFORM", reinterpret_cast<const unsigned char*>(kBase), sizeof kBase - 1),
        derivedRegistration("TTESTDERIVEDFORM",
                            reinterpret_cast<const unsigned char*>(derived_.data()),
                            derived_.size()) {}
  // Must stay declared before derivedRegistration: members are initialised in declaration order,
  // and the registration is given a pointer to this string's bytes. The copy also keeps the text
  // alive when the argument was a temporary.
  std::string derived_;
  TResourceRegistration base;
  TResourceRegistration derivedRegistration;
};

class FormDefinitions : public ::testing::Test {
 protected:
  // Googletest builds a new fixture for each test, so each one starts with an application of its
  // own to own the forms.
  TApplication application;
};

TEST_F(FormDefinitions, DerivedDefinitionEditsTheBaseAndBindsToTheMostDerivedHandlers) {
  // The word inherited edits a component that the base definition made, whereas object creates a
  // new one. lblTitle therefore keeps its Left and changes only its caption, and rdbAll is added.
  Definitions defs(
      "inherited frmDerived: TTestDerivedForm\n"
      "  Caption = 'Derived'\n"
      "  inherited lblTitle: TLabel\n"
      "    Caption = 'Derived title'\n"
      "  end\n"
      "  object rdbAll: TRadioButton\n"
      "    Checked = True\n"
      "    OnClick = rdbAllClick\n"
      "  end\n"
      "  object edtLinked: TEdit\n"
      "    Left = 3\n"
      "  end\n"
      "end\n");
  auto* form = TForm::Create<TTestDerivedForm>(&application);
  EXPECT_EQ(form->Name(), AnsiString("frmDerived"));
  EXPECT_EQ(form->Caption(), AnsiString("Derived"));
  ASSERT_NE(form->lblTitle, nullptr);
  EXPECT_EQ(form->lblTitle->Caption(), AnsiString("Derived title"));
  EXPECT_EQ(form->lblTitle->Left(), 4);  // what the derived definition leaves stays the base's
  ASSERT_NE(form->edtCode, nullptr);
  EXPECT_EQ(form->edtCode->MaxLength(), 4);
  ASSERT_NE(form->rdbAll, nullptr);
  EXPECT_TRUE(form->rdbAll->Checked());
  // The base bound OnCreate by name; the derived class's handler of that name received it.
  EXPECT_EQ(form->calls, (std::vector<std::string>{"derived FormCreate", "base FormCreate"}));
  // Setting properties while the definition was read ran no events.
  form->calls.clear();
  // The derived class lists no edtCodeChange, so the base's handler stays bound and records the
  // call.
  form->edtCode->SetText("12");
  // Only checking a radio button counts as a click. Clearing it records nothing, so the two calls
  // leave a single rdbAllClick.
  form->rdbAll->SetChecked(false);
  form->rdbAll->SetChecked(true);
  EXPECT_EQ(form->calls, (std::vector<std::string>{"base edtCodeChange", "derived rdbAllClick"}));
  delete form;
}

TEST_F(FormDefinitions, RefusesAnInconsistentDefinitionNamingItAndItsLine) {
  struct Case {
    const char* body;
    const char* expected;
  };
  const Case cases[] = {
      {"  object x: TNoSuchClass\n  end\n", "TTESTDERIVEDFORM, line 2: Unknown class TNoSuchClass"},
      {"  Colour = clRed\n", "TTESTDERIVEDFORM, line 2: Unknown property Colour"},
      {"  object rdbAll: TRadioButton\n    OnClick = rdbNone\n  end\n",
       "TTESTDERIVEDFORM, line 3: OnClick: Unknown handler rdbNone"},
      {"  object rdbAll: TRadioButton\n    OnClick = edtCodeKeyPress\n  end\n",
       "line 3: OnClick: Handler edtCodeKeyPress does not take the arguments of this event"},
      {"  inherited lblMissing: TLabel\n  end\n", "line 2: Unknown component lblMissing"},
      {"  object rdbOther: TRadioButton\n  end\n",
       "line 2: TTestDerivedForm has no field rdbOther"},
      {"  object rdbAll: TEdit\n  end\n", "line 2: Field rdbAll does not hold a TEdit"},
      {"  object edtLinked: TEdit\n    Left = 'x'\n  end\n",
       "line 3: Left: a whole number was expected"},
      {"  ActiveControl = edtNowhere\n", "line 2: Unknown component edtNowhere"},
      {"  object edtCode: TEdit\n  end\n", "line 2: Duplicate component edtCode"},
      // Numbers too large for their property are refused, not cut to fit.
      {"  object edtLinked: TEdit\n    Left = 99999999999\n  end\n",
       "line 3: Left: a whole number from -2147483648 to 2147483647 was expected, found "
       "99999999999"},
      {"  object edtLinked: TEdit\n    Font.Size = 99999999999999\n  end\n",
       "line 3: Font.Size: a whole number from -32767 to 32767 was expected, found "
       "99999999999999"},
      {"  object edtLinked: TEdit\n    Font.Height = -2000000000\n  end\n",
       "line 3: Font.Height: a whole number from -32767 to 32767 was expected"},
      {"  Color = 4294967296\n", "line 2: Color: a whole number from -2147483648 to 2147483647"},
  };
  // The definitions are registered anew on each pass, so one case's body does not carry over into
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Definitions defs(std::string("inherited frmDerived: TTestDerivedForm\n") + c.body + "end\n");
    try {
      // If Create throws, no pointer comes back and the delete is not reached. It runs only for a
      // definition wrongly accepted, so that its form does not linger into the next case.
      delete TForm::Create<TTestDerivedForm>(&application);
      ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().bytes().find(c.expected), std::string::npos) << e.Message().bytes();
    }
  }
}

TEST_F(FormDefinitions, ReferencesResolveForwardAndIntoGlobalComponentsAndSubComponents) {
  // A global component with one that it owns, as the shared data module holds its connections.
  TComponent module(nullptr);
  module.SetName("dtmShared");
  auto* inner = new TLabel(&module);
  inner->SetName("lblInner");
  RegisterGlobalComponent(&module);
  // ActiveControl names edtLinked a line before the object that creates it. The reference can be
  // settled only once the components exist, so resolving it at once would fail with an unknown
  // component.
  Definitions defs(
      "inherited frmDerived: TTestDerivedForm\n"
      "  ActiveControl = edtLinked\n"
      "  object edtLinked: TEdit\n"
      "  end\n"
      "end\n");
  auto* form = TForm::Create<TTestDerivedForm>(&application);
  TReader reader(*form, "test");
  // In a dotted name the first part selects the global component and the rest is sought among what
  // that component owns. A plain name, as on the next line, is found in the form itself.
  EXPECT_EQ(reader.Resolve("dtmShared.lblInner"), inner);
  EXPECT_EQ(reader.Resolve("edtLinked"), form->edtLinked);
  EXPECT_THROW(reader.Resolve("dtmShared.lblNone"), EReadError);
  // Has to happen before the module goes out of scope, or the list of global components would keep
  // a pointer to a destroyed local. The same name then fails, which shows that the reader looks it
  // up afresh and does not remember its earlier answer.
  UnregisterGlobalComponent(&module);
  EXPECT_THROW(reader.Resolve("dtmShared.lblInner"), EReadError);
  delete form;
}
}  // namespace

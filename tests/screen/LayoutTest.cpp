// The screen as its definition lays it out: every component in its place with its captions,
// fonts, colours, tab order and initial state, checked on the created screen.
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostFixture.h"
#include "qsl/BtnPesquisa.h"
#include "qsl/DateEditPlus.h"
#include "vcl/TypeInfo.h"

namespace {
// One row of the expected screen. The values are text because the tests read properties back as
// text, so a number, a colour name and a set such as [fsBold] are compared in the same way. A row
// states only what it wants checked: a property left out of it is not looked at.
struct Expected {
  const char* name;
  const char* className;
  // An empty string marks the screen itself, which has no parent to check. The test reads the
  // first character to decide, so this must not be null.
  const char* parent;
  // Property names as FindProperty takes them, with dotted ones such as Font.Style passed whole.
  // Text is UTF-8, so the c with cedilla in the caption is written as the two bytes C3 A7.
  std::vector<std::pair<const char*, const char*>> properties;
};

// Geometry as Left, Top, Width, Height in the 96-dpi values of the definition.
const std::vector<Expected>& Layout() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. Parents are found by name on the created screen, so the order of the rows matters only
  // for which failure is met first. A hex escape takes in any hex digit that follows it; in these
  // texts the next character is an o or a space, which ends it.
  static const std::vector<Expected> layout = {
      {"frmConsumoServ",
       "TfrmConsumoServ",
       "",
       {{"Left", "389"},
        {"Top", "200"},
        {"Width", "453"},
        {"Height", "287"},
        {"Caption", "Consumo por Servi\xC3\xA7o"},
        {"FormStyle", "fsMDIChild"},
        {"BorderStyle", "bsSizeable"},
        {"Visible", "true"}}},
      {"lblCodTela",
       "TLabel",
       "frmConsumoServ",
       {{"Left", "208"}, {"Top", "168"}, {"Width", "49"}, {"Caption", "Svc47100"}}},
      {"grbDadosRel", "TGroupBox", "frmConsumoServ", {{"Width", "445"}, {"Height", "233"}}},
      {"bvlSeparator", "TBevel", "grbDadosRel", {{"Width", "441"}}},
      {"panRelat", "TPanel", "grbDadosRel", {{"Width", "441"}, {"TabOrder", "7"}}},
      {"cbbReportNames", "TComboBox", "panRelat", {{"Left", "73"}, {"Width", "361"}}},
      {"panMenu", "TPanel", "frmConsumoServ", {{"Width", "445"}}},
      {"lblCodRel", "TLabel", "panMenu", {{"Width", "37"}, {"Caption", "Svc471"}}},
      {"sbtPrint", "TButtonFlat", "panBotoes", {{"Left", "0"}, {"Width", "25"}}},
      {"grbFilial",
       "TGroupBox",
       "grbDadosRel",
       {{"Left", "4"},
        {"Top", "44"},
        {"Width", "434"},
        {"Height", "43"},
        {"Caption", ""},
        {"TabOrder", "0"},
        {"Font.Style", "[]"}}},
      {"lblFilial",
       "TLabel",
       "grbFilial",
       {{"Left", "6"},
        {"Top", "17"},
        {"Width", "51"},
        {"Height", "13"},
        {"Caption", "Filial"},
        {"Font.Style", "[fsBold]"},
        {"Font.Height", "-11"},
        {"Font.Name", "MS Sans Serif"}}},
      {"edtCdFilial",
       "TEdit",
       "grbFilial",
       {{"Left", "64"},
        {"Top", "14"},
        {"Width", "40"},
        {"Height", "21"},
        {"Color", "clInfoBk"},
        {"MaxLength", "4"},
        {"TabOrder", "0"},
        {"Enabled", "true"}}},
      {"btpFilial",
       "TBtnPesquisa",
       "grbFilial",
       {{"Left", "110"},
        {"Top", "14"},
        {"Width", "21"},
        {"Height", "21"},
        {"Enabled", "true"},
        {"Associate", "edtCdFilial"},
        {"Title", "Filial"},
        {"EmptyError", "N\xC3\xA3o h\xC3\xA1 filial cadastrada."}}},
      {"edtNmFilial",
       "TEdit",
       "grbFilial",
       {{"Left", "137"},
        {"Top", "14"},
        {"Width", "291"},
        {"Height", "21"},
        {"Color", "clBtnFace"},
        {"Enabled", "false"},
        {"TabStop", "false"},
        {"TabOrder", "1"}}},
      {"grbLoja",
       "TGroupBox",
       "grbDadosRel",
       {{"Left", "4"},
        {"Top", "88"},
        {"Width", "102"},
        {"Height", "69"},
        {"Caption", "Loja"},
        {"TabOrder", "1"},
        {"Font.Height", "-11"},
        {"Font.Style", "[fsBold]"}}},
      {"rdbLojaTodos",
       "TRadioButton",
       "grbLoja",
       {{"Left", "8"},
        {"Top", "16"},
        {"Width", "72"},
        {"Height", "17"},
        {"Caption", "Todas"},
        {"Checked", "true"},
        {"TabOrder", "0"},
        {"TabStop", "true"},
        {"Font.Style", "[fsBold]"}}},
      {"rdbLojaLista",
       "TRadioButton",
       "grbLoja",
       {{"Left", "8"},
        {"Top", "43"},
        {"Width", "54"},
        {"Height", "17"},
        {"Caption", "Lista"},
        {"Checked", "false"},
        {"TabOrder", "1"}}},
      {"btpLoja",
       "TBtnPesquisa",
       "grbLoja",
       {{"Left", "72"},
        {"Top", "40"},
        {"Width", "21"},
        {"Height", "21"},
        {"Enabled", "false"},
        {"Associate", "rdbLojaLista"},
        {"Title", "Loja"},
        {"EmptyError", "N\xC3\xA3o h\xC3\xA1 filial cadastrada."}}},
      {"grbCaixa",
       "TGroupBox",
       "grbDadosRel",
       {{"Left", "109"},
        {"Top", "88"},
        {"Width", "156"},
        {"Height", "69"},
        {"Caption", " Caixa "},
        {"TabOrder", "2"},
        {"Font.Height", "-11"}}},
      {"btnCaixa",
       "TBtnPesquisa",
       "grbCaixa",
       {{"Left", "73"},
        {"Top", "40"},
        {"Width", "21"},
        {"Height", "21"},
        {"Enabled", "false"},
        {"Associate", "rbtListaCaixa"},
        {"Title", "Caixa"},
        {"EmptyError", "N\xC3\xA3o h\xC3\xA1 caixa cadastrado."}}},
      {"rbtTodosCaixa",
       "TRadioButton",
       "grbCaixa",
       {{"Left", "6"},
        {"Top", "18"},
        {"Width", "60"},
        {"Height", "17"},
        {"Caption", "Todos"},
        {"Checked", "true"},
        {"TabOrder", "0"},
        {"TabStop", "true"}}},
      {"rbtListaCaixa",
       "TRadioButton",
       "grbCaixa",
       {{"Left", "6"},
        {"Top", "43"},
        {"Width", "60"},
        {"Height", "17"},
        {"Caption", "Lista"},
        {"TabOrder", "1"}}},
      {"grbCliente",
       "TGroupBox",
       "grbDadosRel",
       {{"Left", "267"},
        {"Top", "88"},
        {"Width", "172"},
        {"Height", "69"},
        {"Caption", "Cliente por Filial"},
        {"TabOrder", "3"},
        {"Font.Height", "-12"},
        {"Font.Style", "[fsBold]"}}},
      {"rbtListaClie",
       "TRadioButton",
       "grbCliente",
       {{"Left", "6"},
        {"Top", "42"},
        {"Width", "60"},
        {"Height", "16"},
        {"Caption", "Lista"},
        {"TabOrder", "1"},
        {"Font.Height", "-12"}}},
      {"rbtTodosClie",
       "TRadioButton",
       "grbCliente",
       {{"Left", "6"},
        {"Top", "17"},
        {"Width", "76"},
        {"Height", "17"},
        {"Caption", "Todos"},
        {"Checked", "true"},
        {"TabOrder", "0"},
        {"TabStop", "true"},
        {"Font.Height", "-12"}}},
      {"btpCliente",
       "TBtnPesquisa",
       "grbCliente",
       {{"Left", "75"},
        {"Top", "41"},
        {"Width", "21"},
        {"Height", "21"},
        {"Enabled", "false"},
        {"Associate", "rbtListaClie"},
        {"Title", ""},
        {"EmptyError", ""}}},
      {"grbServico",
       "TGroupBox",
       "grbDadosRel",
       {{"Left", "4"},
        {"Top", "158"},
        {"Width", "102"},
        {"Height", "69"},
        {"Caption", "Servi\xC3\xA7o"},
        {"TabOrder", "4"},
        {"Font.Height", "-11"}}},
      {"btnPesqServico",
       "TBtnPesquisa",
       "grbServico",
       {{"Left", "73"},
        {"Top", "40"},
        {"Width", "21"},
        {"Height", "21"},
        {"Enabled", "false"},
        {"Associate", "rbtListaServico"},
        {"Title", "Servi\xC3\xA7o"},
        {"EmptyError", "N\xC3\xA3o h\xC3\xA1 servi\xC3\xA7o cadastrado."}}},
      {"rbtTodosServico",
       "TRadioButton",
       "grbServico",
       {{"Left", "6"},
        {"Top", "18"},
        {"Width", "60"},
        {"Height", "17"},
        {"Caption", "Todos"},
        {"Checked", "true"},
        {"TabOrder", "0"},
        {"TabStop", "true"}}},
      {"rbtListaServico",
       "TRadioButton",
       "grbServico",
       {{"Left", "6"},
        {"Top", "43"},
        {"Width", "60"},
        {"Height", "17"},
        {"Caption", "Lista"},
        {"TabOrder", "1"}}},
      {"grbCons",
       "TGroupBox",
       "grbDadosRel",
       {{"Left", "109"},
        {"Top", "158"},
        {"Width", "155"},
        {"Height", "69"},
        {"Caption", "Tipo Consumidor/Cliente"},
        {"TabOrder", "5"},
        {"Font.Height", "-11"}}},
      {"BtnPesqTipoCons",
       "TBtnPesquisa",
       "grbCons",
       {{"Left", "73"},
        {"Top", "40"},
        {"Width", "21"},
        {"Height", "21"},
        {"Enabled", "false"},
        {"Associate", "rbtListaTipoCons"},
        {"Title", "Tipo Consumidor"},
        {"EmptyError", "N\xC3\xA3o h\xC3\xA1 tipo de consumidor cadastrado."}}},
      {"rbttodosTipoCons",
       "TRadioButton",
       "grbCons",
       {{"Left", "6"},
        {"Top", "18"},
        {"Width", "60"},
        {"Height", "17"},
        {"Caption", "Todos"},
        {"Checked", "true"},
        {"TabOrder", "0"},
        {"TabStop", "true"}}},
      {"rbtListaTipoCons",
       "TRadioButton",
       "grbCons",
       {{"Left", "6"},
        {"Top", "43"},
        {"Width", "60"},
        {"Height", "17"},
        {"Caption", "Lista"},
        {"TabOrder", "1"}}},
      {"grbDtPeriodo",
       "TGroupBox",
       "grbDadosRel",
       {{"Left", "267"},
        {"Top", "158"},
        {"Width", "172"},
        {"Height", "69"},
        {"Caption", "Movimento"},
        {"TabOrder", "6"},
        {"Font.Style", "[fsBold]"}}},
      {"lblDeVenda",
       "TLabel",
       "grbDtPeriodo",
       {{"Left", "6"},
        {"Top", "18"},
        {"Width", "55"},
        {"Height", "13"},
        {"Caption", "Inicial"},
        {"Font.Style", "[fsBold]"}}},
      {"lblAteVenda",
       "TLabel",
       "grbDtPeriodo",
       {{"Left", "6"},
        {"Top", "43"},
        {"Width", "35"},
        {"Height", "13"},
        {"Caption", "Final"},
        {"Font.Style", "[fsBold]"}}},
      {"depDataIni",
       "TDateEditPlus",
       "grbDtPeriodo",
       {{"Left", "68"},
        {"Top", "15"},
        {"Width", "100"},
        {"Height", "21"},
        {"TabOrder", "0"},
        {"Color", "clInfoBk"},
        {"ValidDateColor", "clBlue"},
        {"SaveTime", "false"},
        {"Font.Style", "[]"},
        {"Font.Height", "-11"},
        {"Font.Name", "MS Sans Serif"},
        {"Font.Color", "clWindowText"}}},
      {"depDataFim",
       "TDateEditPlus",
       "grbDtPeriodo",
       {{"Left", "68"},
        {"Top", "40"},
        {"Width", "100"},
        {"Height", "21"},
        {"TabOrder", "1"},
        {"Color", "clInfoBk"},
        {"ValidDateColor", "clBlue"},
        {"SaveTime", "false"},
        {"Font.Style", "[]"}}},
  };
  return layout;
}

// Gives each test a started host with the screen already open, so the test bodies begin with
// looking up components or playing further steps.
class ScreenLayout : public HostFixture {
 protected:
  // The base fixture is set up first, then the host is started, and only then can a script open
  // the screen. If the open step fails, the fatal assertion here keeps the test body from running,
  // so the bodies may take an open screen for granted.
  void SetUp() override {
    HostFixture::SetUp();
    StartHost();
    ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  }
  // Gives null when the named component is of another class, so a caller checks the result before
  // using it.
  TBtnPesquisa* Button(const char* name) {
    return dynamic_cast<TBtnPesquisa*>(ScreenComponent(name));
  }
};

// The place of a control as its widget shows it: the window's frame for the screen itself,
// else the widget within its parent's.
QRect ShownGeometry(TControl& control) {
  // A form is a TControl too, so this case has to be tried first; otherwise the screen would be
  // measured by its inner widget instead of its window.
  if (auto* form = dynamic_cast<TForm*>(&control)) return form->Frame()->geometry();
  // Qt gives this position relative to the parent widget, which matches Left and Top only while
  // the widget's parent belongs to the control's Parent. The layout test checks that link before
  // it comes here.
  return control.Widget()->geometry();
}

// Checks the geometry properties the definition gives against what the widget shows.
void ExpectShownWhereDefined(TControl& control, const Expected& e) {
  // Works from the rectangle on display and not from the Left, Top, Width and Height properties,
  // so a control that stores its place but never passes it on to its widget is caught.
  const QRect shown = ShownGeometry(control);
  // Pairs the four property names with the shown numbers. QRect's width and height are true sizes,
  // so a width of 453 is compared as 453 with no correction by one.
  const std::vector<std::pair<std::string, int>> edges = {{"Left", shown.x()},
                                                          {"Top", shown.y()},
                                                          {"Width", shown.width()},
                                                          {"Height", shown.height()}};
  // Only edges named in the row are compared. For cbbReportNames these are Left 73 and Width 361;
  // its Top and Height are left open. A property such as Caption matches none of the four names
  // and passes by.
  for (const auto& [property, value] : e.properties) {
    for (const auto& [edge, shownValue] : edges) {
      if (edge == property) {
        // The number is turned into text to meet the table's value, so the table must write plain
        // decimals, without leading zeros or a plus sign.
        EXPECT_EQ(std::to_string(shownValue), value) << "shown " << edge;
      }
    }
  }
}

// Checks a row twice over: through the property getters, which tell what the component holds, and
// through the widget, which tells what the user sees.
TEST_F(ScreenLayout, EveryComponentStandsWhereItsDefinitionPutsIt) {
  for (const Expected& e : Layout()) {
    // Adds the component's name to a failure, which would otherwise not tell which row of the
    // table it came from.
    SCOPED_TRACE(e.name);
    TForm* form = ScreenForm();
    // The screen is not looked up among its own components; its row takes the form directly.
    TComponent* component =
        std::string(e.name) == "frmConsumoServ" ? form : ScreenComponent(e.name);
    // A missing component ends the test at once, since the checks below would go through a null
    // pointer. The rows after it are then not reached, whereas a wrong value further down lets the
    // test go on.
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->ClassName().ToUtf8(), e.className);
    auto* control = dynamic_cast<TControl*>(component);
    ASSERT_NE(control, nullptr);
    // Skipped for the screen's own row, whose parent is the empty string.
    if (*e.parent) {
      ASSERT_NE(control->Parent(), nullptr);
      EXPECT_EQ(control->Parent()->Name().ToUtf8(), e.parent);
      // The tree of widgets has to follow the tree of controls. If a widget hung from another
      // parent, its coordinates would count from another corner and the geometry check below would
      // compare unlike things.
      EXPECT_EQ(control->Widget()->parentWidget(), control->Parent()->Widget());
    }
    for (const auto& [property, value] : e.properties) {
      // The lookup goes through the component's class, so a property the class does not know, or
      // one that has no getter, stops the test with the property's name.
      const TPropertyInfo* info = component->ClassType().FindProperty(property);
      ASSERT_TRUE(info && info->get) << property;
      EXPECT_EQ(info->get(*component).ToUtf8(), value) << property;
    }
    // Comes last because it relies on the parent link checked above.
    ExpectShownWhereDefined(*control, e);
  }
}

// Whether a control's font is its own or its parent's, its widget shows the font and the text
// colour that its definition gives it.
TEST_F(ScreenLayout, EveryControlShowsTheFontOfItsDefinition) {
  // Walks what the form owns instead of the table, so controls that have no row in Layout() are
  // covered as well.
  TForm* form = ScreenForm();
  ASSERT_NE(form, nullptr);
  // Index -1 stands for the form itself, which is not among its own components; from 0 on the
  // index is that of Components().
  for (int i = -1; i < form->ComponentCount(); ++i) {
    auto* control = i < 0 ? form : dynamic_cast<TControl*>(form->Components(i));
    // An owned component that is not a control has no widget or font to compare.
    if (!control) continue;
    SCOPED_TRACE(control->Name().ToUtf8());
    const TFont& font = control->Font();
    const QWidget* widget = control->Widget();
    // QFont::family gives the family that was asked for, not the one the system found for it, so
    // this holds on a machine where the named font is not installed.
    EXPECT_EQ(widget->font().family().toStdString(), font.Name().ToUtf8());
    // A negative Height is the size of the characters in pixels: -11 becomes a pixel size of 11. A
    // font set by a positive Height would fail here, so this also holds the screen to negative
    // ones.
    EXPECT_EQ(widget->font().pixelSize(), -font.Height());
    // Style is a set, so count gives 1 when the member is in it and 0 when it is not.
    EXPECT_EQ(widget->font().bold(), font.Style().count(TFontStyle::fsBold) > 0);
    EXPECT_EQ(widget->font().italic(), font.Style().count(TFontStyle::fsItalic) > 0);
    // The colour check below compares with the application's palette, which is the right measure
    // only for a font in the default text colour. A control with another font colour therefore
    // ends the test here and needs an expectation of its own.
    ASSERT_EQ(font.Color(), clWindowText);
    // The application palette is asked for this widget's class, because Qt can hold different
    // palettes for different classes.
    EXPECT_EQ(widget->palette().color(QPalette::Active, QPalette::WindowText),
              QApplication::palette(widget).color(QPalette::Active, QPalette::WindowText));
    // Only where its font differs from its parent's does a widget hold one of its own.
    const QWidget* parent = widget->parentWidget();
    // Qt sets WA_SetFont on a widget that was given a font explicitly. A widget without a parent
    // must have one, and the test for null comes first so that the parent's font is not read
    // through a null pointer. Example: lblFilial is bold inside grbFilial, whose style is empty,
    // so the fonts differ and the label must carry its own.
    EXPECT_EQ(widget->testAttribute(Qt::WA_SetFont), !parent || parent->font() != widget->font());
  }
  // The bold group captions, the larger one, and the plain text of an edit inside them.
  EXPECT_TRUE(dynamic_cast<TControl*>(ScreenComponent("grbLoja"))->Widget()->font().bold());
  // The definition gives this group a Font.Height of -12, where the other groups that state a
  // height have -11.
  EXPECT_EQ(dynamic_cast<TControl*>(ScreenComponent("grbCliente"))->Widget()->font().pixelSize(),
            12);
  EXPECT_FALSE(dynamic_cast<TControl*>(ScreenComponent("edtCdFilial"))->Widget()->font().bold());
}

// Tests the buttons in two sets by the colour depth of their images, then checks what the six have
// in common, then which of them hold the same picture.
TEST_F(ScreenLayout, SearchButtonsShareTheirHintAndGlyphsAsDefined) {
  // Named after the bits per pixel of the images, while the list below is named after a number of
  // colours: 256 colours take 8 bits, which is the value expected there.
  const char* sixteenBits[] = {"btpFilial", "btpLoja", "btpCliente"};
  const char* twoFiftySix[] = {"btnCaixa", "btnPesqServico", "BtnPesqTipoCons"};
  for (const char* name : sixteenBits) {
    SCOPED_TRACE(name);
    TBtnPesquisa* b = Button(name);
    // This check and its twin in the next loop cover the six names between them, so the third loop
    // can use the buttons without testing them again.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Glyph().BitCount(), 16);
  }
  for (const char* name : twoFiftySix) {
    SCOPED_TRACE(name);
    ASSERT_NE(Button(name), nullptr);
    EXPECT_EQ(Button(name)->Glyph().BitCount(), 8);
  }
  for (const char* name :
       {"btpFilial", "btpLoja", "btpCliente", "btnCaixa", "btnPesqServico", "BtnPesqTipoCons"}) {
    SCOPED_TRACE(name);
    TBtnPesquisa* b = Button(name);
    EXPECT_EQ(b->Hint(), AnsiString("Pesquisar"));
    // With ParentShowHint off, whether the hint appears is the button's own setting and does not
    // follow the group around it.
    EXPECT_FALSE(b->ParentShowHint());
    // Goes together with the size below: an image 32 wide holding 2 glyphs side by side gives 16
    // by 16 for one glyph.
    EXPECT_EQ(b->NumGlyphs(), 2);
    EXPECT_EQ(b->Glyph().Width(), 32);
    EXPECT_EQ(b->Glyph().Height(), 16);
  }
  // Comparing the bytes tells pictures apart that agree in size and depth. btpLoja has the same 32
  // by 16 at 16 bits as btpFilial, yet must show a different image.
  EXPECT_EQ(Button("btpFilial")->Glyph().Bytes(), Button("btpCliente")->Glyph().Bytes());
  EXPECT_NE(Button("btpFilial")->Glyph().Bytes(), Button("btpLoja")->Glyph().Bytes());
  // Together with the next line this makes the three 8-bit images equal, since both of the others
  // are compared with btnCaixa.
  EXPECT_EQ(Button("btnCaixa")->Glyph().Bytes(), Button("btnPesqServico")->Glyph().Bytes());
  EXPECT_EQ(Button("btnCaixa")->Glyph().Bytes(), Button("BtnPesqTipoCons")->Glyph().Bytes());
}

TEST_F(ScreenLayout, DateFieldsNameTheWeekdaysAndShareTheirButtonImage) {
  auto* ini = dynamic_cast<TDateEditPlus*>(ScreenComponent("depDataIni"));
  auto* fim = dynamic_cast<TDateEditPlus*>(ScreenComponent("depDataFim"));
  // One check for both fields: a missing component or one of another class gives null and stops
  // the test before it is used.
  ASSERT_TRUE(ini && fim);
  // The list starts on Sunday, and the vectors are compared in order, so a shifted week fails. The
  // two names with accents go through FromUtf8 because the source text is UTF-8, while the strings
  // of the screen hold one byte for such a letter, as the E7 in the report titles below shows.
  const std::vector<AnsiString> weekdays = {
      "Domingo", "Segunda", AnsiString::FromUtf8("Terça"), "Quarta",
      "Quinta",  "Sexta",   AnsiString::FromUtf8("Sábado")};
  EXPECT_EQ(ini->NomeSemana(), weekdays);
  EXPECT_EQ(fim->NomeSemana(), weekdays);
  EXPECT_EQ(ini->Glyph().Width(), 16);
  EXPECT_EQ(ini->Glyph().Height(), 16);
  EXPECT_EQ(ini->Glyph().BitCount(), 16);
  // The size and depth are checked on one field only; equal bytes then tie the second field's
  // image to the first.
  EXPECT_EQ(ini->Glyph().Bytes(), fim->Glyph().Bytes());
  // The mask has three parts parted by semicolons: the pattern, a 1 that keeps the slashes in the
  // text, and the character shown for a blank. With no date entered, the eight digit places of
  // 99/99/0000 show as underscores around the two slashes, which is the text expected next.
  EXPECT_EQ(ini->EditMask(), AnsiString("!99/99/0000;1;_"));
  EXPECT_EQ(ini->EditText(), AnsiString("__/__/____"));
}

// The route follows the TabOrder of the groups, 0 for grbFilial up to 7 for panRelat, and stops
// once in a radio group, on its checked button. The disabled edtNmFilial is passed over as well.
TEST_F(ScreenLayout, TabWalksTheFiltersAndReachesTheReportListLastSkippingSearchButtons) {
  // On the first round grbServico and grbCons, with orders 4 and 5, are passed over, and Tab goes
  // from the client group to the dates. Tab on the last stop returns to the first, and Backtab
  // undoes that. After report 2 is selected the two groups take part: from edtCdFilial three Tabs
  // pass store, till and client, the fourth lands on rbtTodosServico and the fifth on
  // rbttodosTipoCons.
  EXPECT_TRUE(
      Play("expect focus edtCdFilial\n"
           "key Tab\nexpect focus rdbLojaTodos\n"
           "key Tab\nexpect focus rbtTodosCaixa\n"
           "key Tab\nexpect focus rbtTodosClie\n"
           "key Tab\nexpect focus depDataIni\n"
           "key Tab\nexpect focus depDataFim\n"
           "key Tab\nexpect focus cbbReportNames\n"
           "key Tab\nexpect focus edtCdFilial\n"
           "key Backtab\nexpect focus cbbReportNames\n"
           "select cbbReportNames 2\n"
           "click edtCdFilial\n"
           "key Tab\nkey Tab\nkey Tab\n"
           "key Tab\nexpect focus rbtTodosServico\n"
           "key Tab\nexpect focus rbttodosTipoCons\n"
           "key Tab\nexpect focus depDataIni\n"));
}

// Matches the MaxLength of 4 in the layout table, but by typing, which shows that the limit is in
// force and not merely stored.
TEST_F(ScreenLayout, AFifthCharacterCannotBeTypedIntoTheBranchCode) {
  // End puts the caret behind the four characters of the code, and four Backspaces empty the
  // field. Of the five characters typed, the first four stay and the 5 is dropped.
  EXPECT_TRUE(
      Play("click edtCdFilial\n"
           "key End\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
           "type \"12345\"\n"
           "expect edtCdFilial.Text \"1234\"\n"));
}

TEST_F(ScreenLayout, TheReportListHoldsTheShippedReportsOfTheScreensCodeInFileOrder) {
  auto* reports = dynamic_cast<TComboBox*>(ScreenComponent("cbbReportNames"));
  ASSERT_NE(reports, nullptr);
  // The titles are written with the single byte E7 because AnsiString holds them so; UTF-8 bytes
  // would not compare equal. The order matters to other tests too: the script step that selects
  // item 2 means the third title, the one by client and consumer type.
  EXPECT_EQ(reports->Items(),
            (std::vector<AnsiString>{"Consumo por Servi\xE7o por Loja",
                                     "Consumo por Servi\xE7o por Caixa",
                                     "Consumo por Servi\xE7o por Cliente e Tipo de Consumidor"}));
  // The first report is already chosen when the screen opens, without any step by the user.
  EXPECT_EQ(reports->ItemIndex(), 0);
}

// Reads the whole file in binary mode, so no line ending is changed and the text can be written
// back with the same size. A file that cannot be opened gives an empty string.
std::string FileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The list is not read afresh from every definition each time a screen opens; still, a definition
// rewritten in place, its size and time kept, is listed as it reads now.
TEST_F(ScreenLayout, ADefinitionChangedInPlaceIsListedAsItReadsNowWhateverItsSizeAndTime) {
  const std::string file = options_.reports + "/Svc471_01_loja.rep";
  const std::string original = FileText(file);
  // Taken before the first change, so that it can be put back after each rewrite.
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(file);
  // Rewrites the file with one text exchanged, opens the screen anew and returns the first title
  // listed. It starts from the original text on each call, so changes do not add up. Its checks
  // are of the EXPECT kind because a fatal assertion cannot be used in a function that returns a
  // value.
  auto listedAfter = [&](const std::string& from, const std::string& to) {
    std::string text = original;
    // The text sought must occur in the file, since replace throws when find comes back with no
    // position. It must also be as long as its replacement, which the next line checks through the
    // size of the whole text.
    text.replace(text.find(from), from.size(), to);
    EXPECT_EQ(text.size(), original.size());
    // The unnamed stream is closed at the end of this statement, so the content is on file before
    // the next line sets the old time. A stream still open could write later and move the time
    // again.
    std::ofstream(file, std::ios::binary) << text;
    std::filesystem::last_write_time(file, time);
    // The list belongs to the screen, so the screen is closed first; opening it while it is still
    // there would only bring the same one forward.
    EXPECT_TRUE(Play("close frmConsumoServ\nopen Pkg_Svc47100\n"));
    return dynamic_cast<TComboBox*>(ScreenComponent("cbbReportNames"))->Items().at(0).ToUtf8();
  };
  // The closing quote in the text sought ties the match to the end of a quoted title. Both texts
  // have nine characters, so only the content tells the new file from the old.
  EXPECT_EQ(listedAfter("por Loja'", "POR LOJA'"), "Consumo por Serviço POR LOJA");
  // A definition that no longer reads as a report stays in the list, under its file name and a
  // note that it is illegible, and so keeps its place as item 0.
  EXPECT_EQ(listedAfter("ReportCode", "ReportCodx"), "Svc471_01_loja.rep (ilegível)");
  // Exchanging the text for itself writes the original back. This shows that an illegible entry
  // recovers, and leaves the file with the content it had at the start.
  EXPECT_EQ(listedAfter("por Loja'", "por Loja'"), "Consumo por Serviço por Loja");
}
}  // namespace

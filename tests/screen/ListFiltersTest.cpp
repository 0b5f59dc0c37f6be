// The list filters and the consumer types: modes, pick lists, what each radio and search keeps or
// empties, and the refusals of a list with nothing chosen.
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "HostFixture.h"
#include "db/Fields.h"
#include "qsl/ADOIBQuery.h"
#include "vcl/Controls.h"

namespace {
// Each step asks the screen for one consumer-type list and checks which types it offered.
std::string OfferedTypes(const std::string& expected) {
  return "answer pick cancel\nclick BtnPesqTipoCons\nexpect offered " + expected + "\n";
}
const char* const kAllTypes = "\"01\" \"02\" \"03\" \"04\" \"05\"";

class ListFilters : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartHost();
    // The third report enables the service and consumer-type filters.
    ASSERT_TRUE(Play("open Pkg_Svc47100\nselect cbbReportNames 2\n"));
  }
};

TEST_F(ListFilters, EachListRadioEnablesItsSearchAndEachAllRadioDisablesIt) {
  EXPECT_TRUE(
      Play("click rdbLojaLista\nexpect btpLoja.Enabled \"true\"\n"
           "click rbtListaCaixa\nexpect btnCaixa.Enabled \"true\"\n"
           "click rbtListaClie\nexpect btpCliente.Enabled \"true\"\n"
           "click rbtListaServico\nexpect btnPesqServico.Enabled \"true\"\n"
           "click rbtListaTipoCons\nexpect BtnPesqTipoCons.Enabled \"true\"\n"
           "click rdbLojaTodos\nexpect btpLoja.Enabled \"false\"\n"
           "click rbtTodosCaixa\nexpect btnCaixa.Enabled \"false\"\n"
           "click rbtTodosClie\nexpect btpCliente.Enabled \"false\"\n"
           "click rbtTodosServico\nexpect btnPesqServico.Enabled \"false\"\n"
           "click rbttodosTipoCons\nexpect BtnPesqTipoCons.Enabled \"false\"\n"));
}

TEST_F(ListFilters, RegistersFollowTheStoreModeAndTheChosenStores) {
  EXPECT_TRUE(
      Play("click rbtListaCaixa\n"
           "answer pick cancel\nclick btnCaixa\n"
           // Registers closed for sales (009) are never offered.
           "expect offered \"0001001\" \"0001002\" \"0001003\" \"0001004\" \"0001005\" "
           "\"0001006\" \"0001007\" \"0001008\"\n"
           "click rdbLojaLista\n"
           "click btnCaixa\n"
           "expect message \"Loja deve ser informada.\"\n"
           "expect focus rdbLojaLista\n"
           "answer pick \"03\"\nclick btpLoja\n"
           "answer pick cancel\nclick btnCaixa\n"
           "expect offered \"0001007\" \"0001008\"\n"));
}

TEST_F(ListFilters, ChoosingTheStoreListEmptiesTheStoresAndAllStoresLetsActionsPass) {
  EXPECT_TRUE(
      Play("click rdbLojaLista\n"
           "answer pick \"01\" \"02\"\nclick btpLoja\n"
           "expect offered \"01\" \"02\" \"03\"\n"
           "click rdbLojaTodos\nclick rdbLojaLista\n"
           "click sbtPrint\n"
           "expect message \"Loja deve ser informada.\"\n"
           "expect focus rdbLojaLista\n"
           "click rdbLojaTodos\n"
           "click sbtPrint\n"
           // Past the stores, the period is the first check that fails.
           "expect message \"Data inicial deve ser informada.\"\n"));
}

TEST_F(ListFilters, RegisterCustomerAndServiceChoicesSurviveAllModeAndBack) {
  EXPECT_TRUE(
      Play("click rbtListaCaixa\nanswer pick \"0001004\"\nclick btnCaixa\n"
           "click rbtListaClie\nanswer pick \"000003\"\nclick btpCliente\n"
           "click rbtListaServico\nanswer pick \"00006\"\nclick btnPesqServico\n"
           "expect offered \"00003\" \"00006\" \"00011\" \"00017\" \"00024\"\n"
           "click rbtTodosCaixa\nclick rbtListaCaixa\n"
           "click rbtTodosClie\nclick rbtListaClie\n"
           "click rbtTodosServico\nclick rbtListaServico\n"
           // The chosen rows come back checked in the next list.
           "answer pick cancel\nclick btnCaixa\n"
           "click sbtPrint\n"
           "expect message \"Data inicial deve ser informada.\"\n"));
}

TEST_F(ListFilters, EveryListModeWithNothingChosenIsRefusedInTheActionsOrder) {
  EXPECT_TRUE(
      Play("click rbtListaCaixa\nclick rbtListaClie\nclick rbtListaServico\n"
           "click rbtListaTipoCons\n"
           "click sbtPrint\nexpect message \"Caixa deve ser informado.\"\n"
           "expect focus rbtListaCaixa\n"
           "answer pick \"0001001\"\nclick btnCaixa\n"
           "click sbtPrint\nexpect message \"Cliente deve ser informado.\"\n"
           "expect focus rbtListaClie\n"
           "answer pick \"000001\"\nclick btpCliente\n"
           "click sbtPrint\nexpect message \"Servi\xC3\xA7o deve ser informado.\"\n"
           "expect focus rbtListaServico\n"
           "answer pick \"00003\"\nclick btnPesqServico\n"
           "click sbtPrint\nexpect message \"Tipo de consumidor deve ser informado.\"\n"
           "expect focus rbtListaTipoCons\n"));
}

TEST_F(ListFilters, AFilterDisabledByTheReportChoiceIsRefusedWithItsOwnMessage) {
  EXPECT_TRUE(
      Play("click rbtListaServico\n"
           "click rdbLojaTodos\n"
           "select cbbReportNames 0\n"
           "click sbtPrint\n"
           "expect message \"Servi\xC3\xA7o deve ser informado.\"\n"
           "expect focus cbbReportNames\n"));
}

TEST_F(ListFilters, TheCustomerSearchAndAllCustomersEmptyTheConsumerTypes) {
  EXPECT_TRUE(
      Play("click rbtListaTipoCons\n"
           "answer pick \"03\"\nclick BtnPesqTipoCons\n"
           "click rbtListaClie\nanswer pick cancel\nclick btpCliente\n"
           "click rbtTodosClie\n"
           "click depDataIni\ntype \"01012025\"\nclick depDataFim\ntype \"31012025\"\n"
           "click sbtPrint\n"
           "expect message \"Tipo de consumidor deve ser informado.\"\n"
           "answer pick \"03\"\nclick BtnPesqTipoCons\n"
           // Choosing the customer list radio keeps them.
           "click rbtListaClie\n"
           "answer pick \"000001\"\nclick btpCliente\n"
           "click sbtPrint\n"
           "expect message \"Tipo de consumidor deve ser informado.\"\n"));
}

TEST_F(ListFilters, TheBranchSearchEmptiesTheCustomersEvenWhenCancelled) {
  EXPECT_TRUE(
      Play("click rbtListaClie\nanswer pick \"000001\"\nclick btpCliente\n"
           "answer search cancel\nclick btpFilial\n"
           "click sbtPrint\n"
           "expect message \"Cliente deve ser informado.\"\n"));
}

TEST_F(ListFilters, ConsumerTypesComeFromTheCustomersTheBranchOrAll) {
  EXPECT_TRUE(Play("click rbtListaTipoCons\n" + OfferedTypes(kAllTypes)));  // all customers
  EXPECT_TRUE(
      Play("click rbtListaClie\n"
           "click BtnPesqTipoCons\n"
           "expect message \"Cliente deve ser informado.\"\n"
           "expect focus rbtListaClie\n"
           "answer pick \"000001\" \"000003\"\nclick btpCliente\n" +
           OfferedTypes(kAllTypes) +  // several customers
           "answer pick \"000001\"\nclick btpCliente\n" +
           OfferedTypes("\"02\"") +  // one with types of its own
           "answer pick \"000003\"\nclick btpCliente\n" +
           OfferedTypes("\"02\" \"05\"")));  // one without: the branch's
  // A customer without types in a branch without types: every type.
  EXPECT_TRUE(
      Play("answer search \"0002\"\nclick btpFilial\n"
           "answer pick \"000002\"\nclick btpCliente\n" +
           OfferedTypes(kAllTypes)));
}

TEST_F(ListFilters, TheStoreSearchOfABranchWithoutStoresIsRefused) {
  EXPECT_TRUE(
      Play("click edtCdFilial\nkey End\nkey Backspace\ntype \"8\"\n"
           "click rdbLojaLista\n"
           "expect message \"Filial n\xC3\xA3o cadastrada.\"\n"));
  EXPECT_TRUE(
      Play("key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
           "click rdbLojaLista\n"
           "click btpLoja\n"
           "expect message \"N\xC3\xA3o h\xC3\xA1 loja cadastrada.\"\n"));
}

// The tooltip that shows when the pointer rests on the control, as the toolkit asks for it; a
// widget with nothing to show ignores the request.
std::string TooltipOf(TComponent* control) {
  QWidget* widget = static_cast<TControl*>(control)->Widget();
  QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(widget, &rest);
  return rest.isAccepted() ? QToolTip::text().toStdString() : std::string();
}

TEST_F(ListFilters, TheListRadioAndTheSearchButtonTellWhatTheListHoldsWhileItHoldsIt) {
  EXPECT_EQ(TooltipOf(ScreenComponent("rbtListaClie")), "");
  ASSERT_TRUE(Play("click rbtListaClie\nanswer pick \"000003\" \"000001\"\nclick btpCliente\n"));
  // The names the list showed for the chosen codes, in the order of the codes.
  auto* customers = dynamic_cast<TADOIBQuery*>(ScreenComponent("qryCliente"))->Query();
  std::string names;
  for (customers->First(); !customers->Eof(); customers->Next()) {
    const AnsiString code = customers->FieldByName("CDCLIENTE")->AsString().TrimRight();
    if (code == AnsiString("000001") || code == AnsiString("000003"))
      names += (names.empty() ? "" : ", ") +
               customers->FieldByName("NMFANTCLIE")->AsString().Trim().ToUtf8();
  }
  const std::string summary = "2 clientes: " + names;
  EXPECT_EQ(TooltipOf(ScreenComponent("rbtListaClie")), summary);
  EXPECT_EQ(TooltipOf(ScreenComponent("btpCliente")), summary);
  // Scripts read the controls' own hints, which the summary leaves as they are; the other filters
  // say nothing.
  EXPECT_TRUE(Play("expect btpCliente.Hint \"Pesquisar\"\nexpect rbtListaClie.Hint \"\"\n"));
  EXPECT_EQ(TooltipOf(ScreenComponent("rbtListaCaixa")), "");
  // All customers and back keep the list, and its summary; the branch search empties it.
  ASSERT_TRUE(Play("click rbtTodosClie\nclick rbtListaClie\n"));
  EXPECT_EQ(TooltipOf(ScreenComponent("rbtListaClie")), summary);
  ASSERT_TRUE(Play("answer search cancel\nclick btpFilial\n"));
  EXPECT_EQ(TooltipOf(ScreenComponent("rbtListaClie")), "");
  EXPECT_EQ(TooltipOf(ScreenComponent("btpCliente")), "");
  // The store list radio empties the stores chosen before.
  ASSERT_TRUE(Play("click rdbLojaLista\nanswer pick \"01\"\nclick btpLoja\n"));
  EXPECT_EQ(TooltipOf(ScreenComponent("rdbLojaLista")).rfind("1 loja: ", 0), 0u);
  ASSERT_TRUE(Play("click rdbLojaTodos\nclick rdbLojaLista\n"));
  EXPECT_EQ(TooltipOf(ScreenComponent("rdbLojaLista")), "");
}
TEST_F(ListFilters, AScreenOpenedAgainTellsWhatTheListsItKeptHold) {
  ASSERT_TRUE(Play("click rbtListaClie\nanswer pick \"000001\"\nclick btpCliente\n"));
  const std::string summary = TooltipOf(ScreenComponent("rbtListaClie"));
  EXPECT_EQ(summary.rfind("1 cliente: ", 0), 0u) << summary;
  ASSERT_TRUE(Play("close frmConsumoServ\nopen Pkg_Svc47100\nclick rbtListaClie\n"));
  EXPECT_EQ(TooltipOf(ScreenComponent("rbtListaClie")), summary);
  EXPECT_EQ(TooltipOf(ScreenComponent("btpCliente")), summary);
}
}  // namespace

#pragma once
// The screen "Consumo por Serviço": the filters of the consumption-by-service reports.
#include "frm/DadosGerRel.h"
#include "qsl/BtnPesquisa.h"
#include "qsl/DateEditPlus.h"

class TfrmConsumoServ : public TfrmDadosGerRel {
  VCL_DECLARE_CLASS(TfrmConsumoServ)
 public:
  explicit TfrmConsumoServ(TComponent* owner) : TfrmDadosGerRel(owner) {}

  TGroupBox* grbFilial = nullptr;
  TLabel* lblFilial = nullptr;
  TBtnPesquisa* btpFilial = nullptr;
  TEdit* edtNmFilial = nullptr;
  TEdit* edtCdFilial = nullptr;
  TGroupBox* grbDtPeriodo = nullptr;
  TLabel* lblDeVenda = nullptr;
  TLabel* lblAteVenda = nullptr;
  TDateEditPlus* depDataIni = nullptr;
  TDateEditPlus* depDataFim = nullptr;
  TGroupBox* grbLoja = nullptr;
  TRadioButton* rdbLojaTodos = nullptr;
  TRadioButton* rdbLojaLista = nullptr;
  TBtnPesquisa* btpLoja = nullptr;
  TGroupBox* grbCaixa = nullptr;
  TBtnPesquisa* btnCaixa = nullptr;
  TRadioButton* rbtTodosCaixa = nullptr;
  TRadioButton* rbtListaCaixa = nullptr;
  TGroupBox* grbServico = nullptr;
  TBtnPesquisa* btnPesqServico = nullptr;
  TRadioButton* rbtTodosServico = nullptr;
  TRadioButton* rbtListaServico = nullptr;
  TGroupBox* grbCliente = nullptr;
  TRadioButton* rbtListaClie = nullptr;
  TRadioButton* rbtTodosClie = nullptr;
  TBtnPesquisa* btpCliente = nullptr;
  TGroupBox* grbCons = nullptr;
  TBtnPesquisa* BtnPesqTipoCons = nullptr;
  TRadioButton* rbttodosTipoCons = nullptr;
  TRadioButton* rbtListaTipoCons = nullptr;

  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void sbtPrintClick(TObject* Sender);
  void sbtPreviewClick(TObject* Sender);
  void sbtSalvarComoClick(TObject* Sender);
  void sbtReportEditClick(TObject* Sender);
  void rpddPadraoBeforeGetQueryParams(TParams* Params, bool& Flag);
  void cbbReportNamesChange(TObject* Sender);
  void edtCdFilialChange(TObject* Sender);
  void edtCdFilialExit(TObject* Sender);
  void edtCdFilialKeyPress(TObject* Sender, char& Key);
  void btpFilialBeforePesq(TObject* Sender, bool& Continue);
  void btpFilialAfterPesq(TObject* Sender);
  void depDataIniEnter(TObject* Sender);
  void depDataFimEnter(TObject* Sender);
  void rdbLojaTodosClick(TObject* Sender);
  void rdbLojaListaClick(TObject* Sender);
  void btpLojaClick(TObject* Sender);
  void btnCaixaClick(TObject* Sender);
  void rbtTodosCaixaClick(TObject* Sender);
  void rbtListaCaixaClick(TObject* Sender);
  void rbtListaClieClick(TObject* Sender);
  void rbtTodosClieClick(TObject* Sender);
  void btpClienteClick(TObject* Sender);
  void btnPesqServicoClick(TObject* Sender);
  void rbtTodosServicoClick(TObject* Sender);
  void rbtListaServicoClick(TObject* Sender);
  void BtnPesqTipoConsClick(TObject* Sender);
  void rbttodosTipoConsClick(TObject* Sender);
  void rbtListaTipoConsClick(TObject* Sender);

 private:
  // The service and consumer-type filters can be used only while the third report is chosen.
  void ApplyReportChoice();
};

extern "C" {
extern TfrmConsumoServ* frmConsumoServ;
extern bool boIdCriado;
void IniProc();
void CriaConsumoServ();
}

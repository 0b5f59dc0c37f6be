#pragma once
// The screen "Consumo por Serviço": the filters of the consumption-by-service reports.
#include "db/DataSource.h"
#include "frm/DadosGerRel.h"
#include "qsl/ADOIBQuery.h"
#include "qsl/BtnPesquisa.h"
#include "qsl/DateEditPlus.h"

class TfrmConsumoServ : public TfrmDadosGerRel {
  VCL_DECLARE_CLASS(TfrmConsumoServ)
 public:
  explicit TfrmConsumoServ(TComponent* owner) : TfrmDadosGerRel(owner) {}

  // The screen's definition names its two data sources dtsFilial__ and dtsLoja__ and binds each
  // field by its name, so the names keep their trailing underscores (ARCHITECTURE.md, Names).
  // NOLINTNEXTLINE(bugprone-reserved-identifier): the name the definition gives it
  TDataSource* dtsFilial__ = nullptr;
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
  // NOLINTNEXTLINE(bugprone-reserved-identifier): the name the definition gives it
  TDataSource* dtsLoja__ = nullptr;
  TGroupBox* grbCaixa = nullptr;
  TBtnPesquisa* btnCaixa = nullptr;
  TRadioButton* rbtTodosCaixa = nullptr;
  TRadioButton* rbtListaCaixa = nullptr;
  TDataSource* dtsCaixa = nullptr;
  TGroupBox* grbServico = nullptr;
  TBtnPesquisa* btnPesqServico = nullptr;
  TRadioButton* rbtTodosServico = nullptr;
  TRadioButton* rbtListaServico = nullptr;
  TGroupBox* grbCliente = nullptr;
  TRadioButton* rbtListaClie = nullptr;
  TRadioButton* rbtTodosClie = nullptr;
  TBtnPesquisa* btpCliente = nullptr;
  TDataSource* dtsCliente = nullptr;
  TDataSource* dtsServico = nullptr;
  TADOIBQuery* qryFilial = nullptr;
  TADOIBQuery* qryCliente = nullptr;
  TADOIBQuery* qryLoja = nullptr;
  TADOIBQuery* qryCaixa = nullptr;
  TADOIBQuery* qryServico = nullptr;
  TADOIBStringField* qryFilialCDFILIAL = nullptr;
  TADOIBStringField* qryFilialNMFILIAL = nullptr;
  TADOIBStringField* qryClienteCDCLIENTE = nullptr;
  TADOIBStringField* qryClienteNRINSJURCLIE = nullptr;
  TADOIBStringField* qryClienteNMFANTCLIE = nullptr;
  TADOIBStringField* qryClienteIDTPIJURCLIE = nullptr;
  TADOIBStringField* qryClienteCDFILIAL = nullptr;
  TADOIBStringField* qryLojaCDFILIAL = nullptr;
  TADOIBStringField* qryLojaCDLOJA = nullptr;
  TADOIBStringField* qryLojaNMLOJA = nullptr;
  TADOIBStringField* qryCaixaCDLOJA = nullptr;
  TADOIBStringField* qryCaixaCDCAIXA = nullptr;
  TADOIBStringField* qryCaixaNMCAIXA = nullptr;
  TADOIBStringField* qryCaixaCAIXA = nullptr;
  TADOIBStringField* qryCaixaNMLOJA = nullptr;
  TGroupBox* grbCons = nullptr;
  TBtnPesquisa* BtnPesqTipoCons = nullptr;
  TRadioButton* rbttodosTipoCons = nullptr;
  TRadioButton* rbtListaTipoCons = nullptr;
  TADOIBStringField* qryServicoCDSERVFILI = nullptr;
  TADOIBStringField* qryServicoNMSERVICO = nullptr;
  TADOIBQuery* qryTipoCons = nullptr;
  TDataSource* dtsTipoCons = nullptr;
  TADOIBStringField* qryTipoConsCDTIPOCONS = nullptr;
  TADOIBStringField* qryTipoConsNMTIPOCONS = nullptr;
  TDataSource* dtsTipoConsCli = nullptr;
  TDataSource* dtsQtdeCliente = nullptr;
  TADOIBQuery* qryQtdeCliente = nullptr;
  TADOIBQuery* qryTipoConsCli = nullptr;
  TADOIBStringField* ADOIBStringField5 = nullptr;
  TADOIBStringField* qryTipoConsCliNMTIPOCONSCLI = nullptr;
  TADOIBQuery* qryTipoConsFili = nullptr;
  TADOIBStringField* ADOIBStringField1 = nullptr;
  TADOIBStringField* qryTipoConsFiliNMTIPOCONS = nullptr;
  TDataSource* dtsTipoConsFili = nullptr;
  TADOIBFloatField* qryQtdeClienteQTDE = nullptr;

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
  // The customer's document number, masked by the customer's person kind.
  void qryClienteNRINSJURCLIEGetText(TField* Sender, AnsiString& Text, bool DisplayText);

  void Vd_CdFilial(bool boObrigatorio);
  void Vd_DataIni(bool boObrigatorio);
  void Vd_DataFim(bool boObrigatorio);
  void Vd_Data();
  void Vd_Loja(bool boObrigatorio);
  void Vd_Caixa(bool boObrigatorio);
  void Vd_Cliente(bool boObrigatorio);
  void Vd_Servico(bool boObrigatorio);
  void Vd_TipoCons(bool boObrigatorio);

 private:
  // Set while a failed date check puts the focus into its field, whose enter event then does not
  // check it again.
  bool boFocandoDataAposFalha = false;

  // The service and consumer-type filters can be used only while the third report is chosen.
  void ApplyReportChoice();
  // Every filter, in the order the report actions check them.
  void Vd_FiltrosRelatorio();
  void Vd_CampoData(TDateEditPlus* campo, const AnsiString& chave, bool boObrigatorio);
  void FocaDataAposFalha(TDateEditPlus* campo);
  // A list filter in list mode with nothing chosen is refused with its message.
  void Vd_ListaFiltro(TRadioButton* rbtLista, const AnsiString& stLista, const AnsiString& chave,
                      bool boObrigatorio);
  void PesquisaTodosTiposCons();
  AnsiString TituloTipoCons() const;
};

extern "C" {
extern TfrmConsumoServ* frmConsumoServ;
extern bool boIdCriado;
void IniProc();
void CriaConsumoServ();
}

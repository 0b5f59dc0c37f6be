#include "Cli_Svc47100.h"

#include "qsl/Routines.h"
#include "vcl/Package.h"
#include "vcl/TypeInfo.h"

TfrmConsumoServ* frmConsumoServ = nullptr;
bool boIdCriado = false;

namespace {
bool boPrimeiraAtivacao = true;
AnsiString stListaLoja;
AnsiString stListaCaixa;
AnsiString stListaCliente;
AnsiString stListaServico;
AnsiString stListaTipoCons;

// The report whose position enables the service and consumer-type filters.
constexpr int kReportWithServiceFilters = 2;
}  // namespace

const TMetaClass& TfrmConsumoServ::StaticClass() {
  static const TMetaClass meta(
      "TfrmConsumoServ", &TfrmDadosGerRel::StaticClass(), nullptr, [](TMetaClass& m) {
        VCL_FIELD(m, TfrmConsumoServ, grbFilial);
        VCL_FIELD(m, TfrmConsumoServ, lblFilial);
        VCL_FIELD(m, TfrmConsumoServ, btpFilial);
        VCL_FIELD(m, TfrmConsumoServ, edtNmFilial);
        VCL_FIELD(m, TfrmConsumoServ, edtCdFilial);
        VCL_FIELD(m, TfrmConsumoServ, grbDtPeriodo);
        VCL_FIELD(m, TfrmConsumoServ, lblDeVenda);
        VCL_FIELD(m, TfrmConsumoServ, lblAteVenda);
        VCL_FIELD(m, TfrmConsumoServ, depDataIni);
        VCL_FIELD(m, TfrmConsumoServ, depDataFim);
        VCL_FIELD(m, TfrmConsumoServ, grbLoja);
        VCL_FIELD(m, TfrmConsumoServ, rdbLojaTodos);
        VCL_FIELD(m, TfrmConsumoServ, rdbLojaLista);
        VCL_FIELD(m, TfrmConsumoServ, btpLoja);
        VCL_FIELD(m, TfrmConsumoServ, grbCaixa);
        VCL_FIELD(m, TfrmConsumoServ, btnCaixa);
        VCL_FIELD(m, TfrmConsumoServ, rbtTodosCaixa);
        VCL_FIELD(m, TfrmConsumoServ, rbtListaCaixa);
        VCL_FIELD(m, TfrmConsumoServ, grbServico);
        VCL_FIELD(m, TfrmConsumoServ, btnPesqServico);
        VCL_FIELD(m, TfrmConsumoServ, rbtTodosServico);
        VCL_FIELD(m, TfrmConsumoServ, rbtListaServico);
        VCL_FIELD(m, TfrmConsumoServ, grbCliente);
        VCL_FIELD(m, TfrmConsumoServ, rbtListaClie);
        VCL_FIELD(m, TfrmConsumoServ, rbtTodosClie);
        VCL_FIELD(m, TfrmConsumoServ, btpCliente);
        VCL_FIELD(m, TfrmConsumoServ, grbCons);
        VCL_FIELD(m, TfrmConsumoServ, BtnPesqTipoCons);
        VCL_FIELD(m, TfrmConsumoServ, rbttodosTipoCons);
        VCL_FIELD(m, TfrmConsumoServ, rbtListaTipoCons);
        VCL_HANDLER(m, TfrmConsumoServ, FormCreate);
        VCL_HANDLER(m, TfrmConsumoServ, FormActivate);
        VCL_HANDLER(m, TfrmConsumoServ, FormClose);
        VCL_HANDLER(m, TfrmConsumoServ, sbtPrintClick);
        VCL_HANDLER(m, TfrmConsumoServ, sbtPreviewClick);
        VCL_HANDLER(m, TfrmConsumoServ, sbtSalvarComoClick);
        VCL_HANDLER(m, TfrmConsumoServ, sbtReportEditClick);
        VCL_HANDLER(m, TfrmConsumoServ, rpddPadraoBeforeGetQueryParams);
        VCL_HANDLER(m, TfrmConsumoServ, cbbReportNamesChange);
        VCL_HANDLER(m, TfrmConsumoServ, edtCdFilialChange);
        VCL_HANDLER(m, TfrmConsumoServ, edtCdFilialExit);
        VCL_HANDLER(m, TfrmConsumoServ, edtCdFilialKeyPress);
        VCL_HANDLER(m, TfrmConsumoServ, btpFilialBeforePesq);
        VCL_HANDLER(m, TfrmConsumoServ, btpFilialAfterPesq);
        VCL_HANDLER(m, TfrmConsumoServ, depDataIniEnter);
        VCL_HANDLER(m, TfrmConsumoServ, depDataFimEnter);
        VCL_HANDLER(m, TfrmConsumoServ, rdbLojaTodosClick);
        VCL_HANDLER(m, TfrmConsumoServ, rdbLojaListaClick);
        VCL_HANDLER(m, TfrmConsumoServ, btpLojaClick);
        VCL_HANDLER(m, TfrmConsumoServ, btnCaixaClick);
        VCL_HANDLER(m, TfrmConsumoServ, rbtTodosCaixaClick);
        VCL_HANDLER(m, TfrmConsumoServ, rbtListaCaixaClick);
        VCL_HANDLER(m, TfrmConsumoServ, rbtListaClieClick);
        VCL_HANDLER(m, TfrmConsumoServ, rbtTodosClieClick);
        VCL_HANDLER(m, TfrmConsumoServ, btpClienteClick);
        VCL_HANDLER(m, TfrmConsumoServ, btnPesqServicoClick);
        VCL_HANDLER(m, TfrmConsumoServ, rbtTodosServicoClick);
        VCL_HANDLER(m, TfrmConsumoServ, rbtListaServicoClick);
        VCL_HANDLER(m, TfrmConsumoServ, BtnPesqTipoConsClick);
        VCL_HANDLER(m, TfrmConsumoServ, rbttodosTipoConsClick);
        VCL_HANDLER(m, TfrmConsumoServ, rbtListaTipoConsClick);
      });
  return meta;
}

void CriaConsumoServ() {
  Screen->SetCursor(crHourGlass);
  try {
    if (!boIdCriado) {
      // Every new screen takes the host's branch on its first activation.
      boPrimeiraAtivacao = true;
      Application->CreateForm(frmConsumoServ);
      boIdCriado = true;
    }
    frmConsumoServ->Show();
  } catch (...) {
    Screen->SetCursor(crDefault);
    throw;
  }
  Screen->SetCursor(crDefault);
}

void IniProc() { CriaConsumoServ(); }

void TfrmConsumoServ::FormCreate(TObject* Sender) {
  TfrmDadosGerRel::FormCreate(Sender);
  cbbReportNamesChange(cbbReportNames);
}

void TfrmConsumoServ::FormActivate(TObject* Sender) {
  TfrmDadosGerRel::FormActivate(Sender);
  Refresh();
  if (boPrimeiraAtivacao) {
    stListaLoja = "T";
    boPrimeiraAtivacao = false;
    edtCdFilial->SetText(FiliProc());
    edtNmFilial->SetText(NomeFiliProc());
    edtCdFilial->SetEnabled(!ModuFili());
    btpFilial->SetEnabled(edtCdFilial->Enabled());
  }
  Refresh();
  if (edtCdFilial->Enabled()) {
    edtCdFilial->SetFocus();
  } else {
    rdbLojaTodos->SetFocus();
  }
  ApplyReportChoice();
}

void TfrmConsumoServ::FormClose(TObject* Sender, TCloseAction& Action) {
  TfrmDadosGerRel::FormClose(Sender, Action);
  boIdCriado = false;
}

void TfrmConsumoServ::sbtPrintClick(TObject* Sender) { TfrmDadosGerRel::sbtPrintClick(Sender); }

void TfrmConsumoServ::sbtPreviewClick(TObject* Sender) { TfrmDadosGerRel::sbtPreviewClick(Sender); }

void TfrmConsumoServ::sbtSalvarComoClick(TObject* Sender) {
  TfrmDadosGerRel::sbtSalvarComoClick(Sender);
}

void TfrmConsumoServ::sbtReportEditClick(TObject* Sender) {
  TfrmDadosGerRel::sbtReportEditClick(Sender);
}

void TfrmConsumoServ::rpddPadraoBeforeGetQueryParams(TParams*, bool&) {}

void TfrmConsumoServ::cbbReportNamesChange(TObject*) { ApplyReportChoice(); }

void TfrmConsumoServ::ApplyReportChoice() {
  const bool enabled = cbbReportNames->ItemIndex() == kReportWithServiceFilters;
  grbServico->SetEnabled(enabled);
  rbtTodosServico->SetEnabled(enabled);
  rbtListaServico->SetEnabled(enabled);
  btnPesqServico->SetEnabled(enabled && rbtListaServico->Checked());
  grbCons->SetEnabled(enabled);
  rbttodosTipoCons->SetEnabled(enabled);
  rbtListaTipoCons->SetEnabled(enabled);
  BtnPesqTipoCons->SetEnabled(enabled && rbtListaTipoCons->Checked());
}

void TfrmConsumoServ::edtCdFilialChange(TObject*) { edtNmFilial->SetText(""); }

void TfrmConsumoServ::edtCdFilialExit(TObject*) {}

void TfrmConsumoServ::edtCdFilialKeyPress(TObject*, char&) {}

void TfrmConsumoServ::btpFilialBeforePesq(TObject*, bool&) {}

void TfrmConsumoServ::btpFilialAfterPesq(TObject*) {}

void TfrmConsumoServ::depDataIniEnter(TObject*) {}

void TfrmConsumoServ::depDataFimEnter(TObject*) {}

void TfrmConsumoServ::rdbLojaTodosClick(TObject*) {}

void TfrmConsumoServ::rdbLojaListaClick(TObject*) {}

void TfrmConsumoServ::btpLojaClick(TObject*) {}

void TfrmConsumoServ::btnCaixaClick(TObject*) {}

void TfrmConsumoServ::rbtTodosCaixaClick(TObject*) {}

void TfrmConsumoServ::rbtListaCaixaClick(TObject*) {}

void TfrmConsumoServ::rbtListaClieClick(TObject*) {}

void TfrmConsumoServ::rbtTodosClieClick(TObject*) {}

void TfrmConsumoServ::btpClienteClick(TObject*) {}

void TfrmConsumoServ::btnPesqServicoClick(TObject*) {}

void TfrmConsumoServ::rbtTodosServicoClick(TObject*) {}

void TfrmConsumoServ::rbtListaServicoClick(TObject*) {}

void TfrmConsumoServ::BtnPesqTipoConsClick(TObject*) {}

void TfrmConsumoServ::rbttodosTipoConsClick(TObject*) {}

void TfrmConsumoServ::rbtListaTipoConsClick(TObject*) {}

// The package's own entry points, which the host's package loader calls.
namespace {
const char* const kRequires[] = {"_qsl", "_rtl", "_qr", "_lib", "_ger", "_frm", "_db", "_vcl"};
const TPackageInfo kPackageInfo = {"Pkg_Svc47100", kRequires,
                                   static_cast<int>(sizeof kRequires / sizeof kRequires[0])};
}  // namespace

extern "C" {
const TPackageInfo* PackageInfo() { return &kPackageInfo; }

void Initialize() {
  boIdCriado = false;
  boPrimeiraAtivacao = true;
}

void Finalize() {
  stListaTipoCons = AnsiString();
  stListaServico = AnsiString();
  stListaCliente = AnsiString();
  stListaCaixa = AnsiString();
  stListaLoja = AnsiString();
}
}

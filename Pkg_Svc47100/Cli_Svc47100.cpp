/*
 * Runs the filter screen of the consumption-by-service reports: it opens the screen, checks the
 * branch, date and list filters, and hands them to the chosen report as query parameters. The
 * search buttons fill file-level lists, the radio buttons decide whether a list or "all" applies,
 * and rpddPadraoBeforeGetQueryParams turns both into parameter pairs. Print, preview and save run
 * every filter check before the base class acts; a failed check leaves by exception, so the base
 * action is not reached. Some lists depend on earlier choices, so changing the branch or customer
 * can empty what was picked after it. The package functions at the end set and release the state
 * that lives outside the form.
 */
#include "Cli_Svc47100.h"

#include "qsl/PesquisaLista.h"
#include "qsl/Routines.h"
#include "vcl/Mask.h"
#include "vcl/Package.h"
#include "vcl/TypeInfo.h"

// Use this pointer only while boIdCriado is true. FormClose clears the flag and leaves the pointer
// as it was.
TfrmConsumoServ* frmConsumoServ = nullptr;
bool boIdCriado = false;

namespace {
bool boPrimeiraAtivacao = true;
// In each of these lists, empty means that nothing has been chosen. They live outside the form, so
// closing the screen does not clear them; Finalize does. Their content reaches the report only
// while the matching list radio is checked.
AnsiString stListaLoja;
AnsiString stListaCaixa;
AnsiString stListaCliente;
AnsiString stListaServico;
AnsiString stListaTipoCons;

// The report whose position enables the service and consumer-type filters.
constexpr int kReportWithServiceFilters = 2;
}  // namespace

// The class description is built once, on the first call, and the same object is returned
// afterwards. A component or event handler added to the screen needs a declaration in the header
// and an entry here, because the screen's definition finds members by name.
const TMetaClass& TfrmConsumoServ::StaticClass() {
  static const TMetaClass meta("TfrmConsumoServ", &TfrmDadosGerRel::StaticClass(), nullptr,
                               [](TMetaClass& m) {
                                 VCL_FIELD(m, TfrmConsumoServ, dtsFilial__);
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
                                 VCL_FIELD(m, TfrmConsumoServ, dtsLoja__);
                                 VCL_FIELD(m, TfrmConsumoServ, grbCaixa);
                                 VCL_FIELD(m, TfrmConsumoServ, btnCaixa);
                                 VCL_FIELD(m, TfrmConsumoServ, rbtTodosCaixa);
                                 VCL_FIELD(m, TfrmConsumoServ, rbtListaCaixa);
                                 VCL_FIELD(m, TfrmConsumoServ, dtsCaixa);
                                 VCL_FIELD(m, TfrmConsumoServ, grbServico);
                                 VCL_FIELD(m, TfrmConsumoServ, btnPesqServico);
                                 VCL_FIELD(m, TfrmConsumoServ, rbtTodosServico);
                                 VCL_FIELD(m, TfrmConsumoServ, rbtListaServico);
                                 VCL_FIELD(m, TfrmConsumoServ, grbCliente);
                                 VCL_FIELD(m, TfrmConsumoServ, rbtListaClie);
                                 VCL_FIELD(m, TfrmConsumoServ, rbtTodosClie);
                                 VCL_FIELD(m, TfrmConsumoServ, btpCliente);
                                 VCL_FIELD(m, TfrmConsumoServ, dtsCliente);
                                 VCL_FIELD(m, TfrmConsumoServ, dtsServico);
                                 VCL_FIELD(m, TfrmConsumoServ, qryFilial);
                                 VCL_FIELD(m, TfrmConsumoServ, qryCliente);
                                 VCL_FIELD(m, TfrmConsumoServ, qryLoja);
                                 VCL_FIELD(m, TfrmConsumoServ, qryCaixa);
                                 VCL_FIELD(m, TfrmConsumoServ, qryServico);
                                 VCL_FIELD(m, TfrmConsumoServ, qryFilialCDFILIAL);
                                 VCL_FIELD(m, TfrmConsumoServ, qryFilialNMFILIAL);
                                 VCL_FIELD(m, TfrmConsumoServ, qryClienteCDCLIENTE);
                                 VCL_FIELD(m, TfrmConsumoServ, qryClienteNRINSJURCLIE);
                                 VCL_FIELD(m, TfrmConsumoServ, qryClienteNMFANTCLIE);
                                 VCL_FIELD(m, TfrmConsumoServ, qryClienteIDTPIJURCLIE);
                                 VCL_FIELD(m, TfrmConsumoServ, qryClienteCDFILIAL);
                                 VCL_FIELD(m, TfrmConsumoServ, qryLojaCDFILIAL);
                                 VCL_FIELD(m, TfrmConsumoServ, qryLojaCDLOJA);
                                 VCL_FIELD(m, TfrmConsumoServ, qryLojaNMLOJA);
                                 VCL_FIELD(m, TfrmConsumoServ, qryCaixaCDLOJA);
                                 VCL_FIELD(m, TfrmConsumoServ, qryCaixaCDCAIXA);
                                 VCL_FIELD(m, TfrmConsumoServ, qryCaixaNMCAIXA);
                                 VCL_FIELD(m, TfrmConsumoServ, qryCaixaCAIXA);
                                 VCL_FIELD(m, TfrmConsumoServ, qryCaixaNMLOJA);
                                 VCL_FIELD(m, TfrmConsumoServ, grbCons);
                                 VCL_FIELD(m, TfrmConsumoServ, BtnPesqTipoCons);
                                 VCL_FIELD(m, TfrmConsumoServ, rbttodosTipoCons);
                                 VCL_FIELD(m, TfrmConsumoServ, rbtListaTipoCons);
                                 VCL_FIELD(m, TfrmConsumoServ, qryServicoCDSERVFILI);
                                 VCL_FIELD(m, TfrmConsumoServ, qryServicoNMSERVICO);
                                 VCL_FIELD(m, TfrmConsumoServ, qryTipoCons);
                                 VCL_FIELD(m, TfrmConsumoServ, dtsTipoCons);
                                 VCL_FIELD(m, TfrmConsumoServ, qryTipoConsCDTIPOCONS);
                                 VCL_FIELD(m, TfrmConsumoServ, qryTipoConsNMTIPOCONS);
                                 VCL_FIELD(m, TfrmConsumoServ, dtsTipoConsCli);
                                 VCL_FIELD(m, TfrmConsumoServ, dtsQtdeCliente);
                                 VCL_FIELD(m, TfrmConsumoServ, qryQtdeCliente);
                                 VCL_FIELD(m, TfrmConsumoServ, qryTipoConsCli);
                                 VCL_FIELD(m, TfrmConsumoServ, ADOIBStringField5);
                                 VCL_FIELD(m, TfrmConsumoServ, qryTipoConsCliNMTIPOCONSCLI);
                                 VCL_FIELD(m, TfrmConsumoServ, qryTipoConsFili);
                                 VCL_FIELD(m, TfrmConsumoServ, ADOIBStringField1);
                                 VCL_FIELD(m, TfrmConsumoServ, qryTipoConsFiliNMTIPOCONS);
                                 VCL_FIELD(m, TfrmConsumoServ, dtsTipoConsFili);
                                 VCL_FIELD(m, TfrmConsumoServ, qryQtdeClienteQTDE);
                                 // Handlers are registered by name just as the fields are, so
                                 // renaming one means changing the screen's definition too.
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
                                 VCL_HANDLER(m, TfrmConsumoServ, qryClienteNRINSJURCLIEGetText);
                               });
  return meta;
}

void CriaConsumoServ() {
  Screen->SetCursor(crHourGlass);
  try {
    // An open screen is shown again with its filters intact; a new form is built only after
    // FormClose has cleared the flag.
    if (!boIdCriado) {
      // Every new screen takes the host's branch on its first activation.
      boPrimeiraAtivacao = true;
      Application->CreateForm(frmConsumoServ);
      // Set only after CreateForm has returned: if creation throws, the flag stays false and the
      // next call tries again.
      boIdCriado = true;
    }
    frmConsumoServ->Show();
  } catch (...) {
    Screen->SetCursor(crDefault);
    throw;
  }
  Screen->SetCursor(crDefault);
}

void IniProc() {
  CriaConsumoServ();
}

void TfrmConsumoServ::FormCreate(TObject* Sender) {
  TfrmDadosGerRel::FormCreate(Sender);
  // Calls the change handler directly, so that the service and consumer-type groups match the
  // selected report from the start, before the user touches the combo box.
  cbbReportNamesChange(cbbReportNames);
}

void TfrmConsumoServ::FormActivate(TObject* Sender) {
  TfrmDadosGerRel::FormActivate(Sender);
  Refresh();
  if (boPrimeiraAtivacao) {
    // The same value rdbLojaTodosClick stores, so the list starts out in the "all stores" state
    // without a click.
    stListaLoja = "T";
    boPrimeiraAtivacao = false;
    // The code goes in before the name because edtCdFilialChange blanks the name; in the other
    // order a change event raised by setting the code would wipe out the name just written.
    edtCdFilial->SetText(FiliProc());
    edtNmFilial->SetText(NomeFiliProc());
    // When ModuFili returns true the branch is fixed: neither the code field nor its search button
    // can be used, and the focus below goes to the store radio, since a disabled field cannot take
    // it.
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
  // Makes the next CriaConsumoServ build a new form, which also sets boPrimeiraAtivacao again and
  // so reloads the host's branch.
  boIdCriado = false;
}

// The first check that fails ends the run, so the user sees one message at a time, in this order.
// The date comparison comes last because it needs two dates that have already passed their own
// checks.
void TfrmConsumoServ::Vd_FiltrosRelatorio() {
  Vd_CdFilial(true);
  Vd_Loja(true);
  Vd_Caixa(true);
  Vd_Cliente(true);
  Vd_Servico(true);
  Vd_TipoCons(true);
  Vd_DataIni(true);
  Vd_DataFim(true);
  Vd_Data();
}

void TfrmConsumoServ::sbtPrintClick(TObject* Sender) {
  Vd_FiltrosRelatorio();
  TfrmDadosGerRel::sbtPrintClick(Sender);
}

void TfrmConsumoServ::sbtPreviewClick(TObject* Sender) {
  Vd_FiltrosRelatorio();
  TfrmDadosGerRel::sbtPreviewClick(Sender);
}

void TfrmConsumoServ::sbtSalvarComoClick(TObject* Sender) {
  Vd_FiltrosRelatorio();
  TfrmDadosGerRel::sbtSalvarComoClick(Sender);
}

// Editing the layout needs no complete filter set: blank branch and dates are accepted and the
// list filters are not checked. Whatever has been typed must still be valid, and two filled dates
// must be in order.
void TfrmConsumoServ::sbtReportEditClick(TObject* Sender) {
  Vd_CdFilial(false);
  Vd_DataIni(false);
  Vd_DataFim(false);
  Vd_Data();
  TfrmDadosGerRel::sbtReportEditClick(Sender);
}

namespace {
// A pair of parameters, the selection and its "all" marker, written only when both exist.
void EscreveParFiltro(TParams* Params, const char* stSelecao, const char* stMarca, bool boTodos,
                      const AnsiString& stLista, bool boVariant) {
  // Reports differ in the parameters they declare. If either half of the pair is absent, neither
  // is written, so a selection never goes out without its marker.
  if (!ExistParam(Params, stSelecao) || !ExistParam(Params, stMarca)) return;
  // Exactly one side carries the mode. With rbtTodosCaixa checked, P_CDCAIXA gets an empty text
  // and P_TCDCAIXA gets "T"; with the list radio checked, P_CDCAIXA gets stListaCaixa and
  // P_TCDCAIXA gets an empty text. An old list left behind in "all" mode is therefore not sent.
  const AnsiString stValorSelecao = boTodos ? AnsiString() : stLista;
  const AnsiString stValorMarca = boTodos ? AnsiString("T") : AnsiString();
  // Only the store pair asks for variants; btnCaixaClick writes its own P_CDLOJA and P_TCDLOJA the
  // same way.
  if (boVariant) {
    Params->ParamByName(stSelecao)->SetValue(Variant(stValorSelecao));
    Params->ParamByName(stMarca)->SetValue(Variant(stValorMarca));
  } else {
    Params->ParamByName(stSelecao)->SetAsString(stValorSelecao);
    Params->ParamByName(stMarca)->SetAsString(stValorMarca);
  }
}
}  // namespace

// Fills the query from the screen's present state. Each parameter is tested for existence first,
// which lets one handler serve reports with different parameters. It checks no filter itself and
// relies on the button handlers having done so.
void TfrmConsumoServ::rpddPadraoBeforeGetQueryParams(TParams* Params, bool&) {
  if (ExistParam(Params, "P_CDFILIAL")) {
    Params->ParamByName("P_CDFILIAL")->SetAsString(edtCdFilial->Text());
  }
  EscreveParFiltro(Params, "P_CDLOJA", "P_TCDLOJA", rdbLojaTodos->Checked(), stListaLoja, true);
  EscreveParFiltro(Params, "P_CDCAIXA", "P_TCDCAIXA", rbtTodosCaixa->Checked(), stListaCaixa,
                   false);
  EscreveParFiltro(Params, "P_CDCLIENTE", "P_TCDCLIENTE", rbtTodosClie->Checked(), stListaCliente,
                   false);
  EscreveParFiltro(Params, "P_CDSERVFILI", "P_TCDSERVFILI", rbtTodosServico->Checked(),
                   stListaServico, false);
  EscreveParFiltro(Params, "P_CDTIPOCONS", "P_TCDTIPOCONS", rbttodosTipoCons->Checked(),
                   stListaTipoCons, false);
  if (ExistParam(Params, "P_DTVENDAINI")) {
    Params->ParamByName("P_DTVENDAINI")->SetAsDateTime(depDataIni->GetDate());
  }
  if (ExistParam(Params, "P_DTVENDAFIN")) {
    Params->ParamByName("P_DTVENDAFIN")->SetAsDateTime(depDataFim->GetDate());
  }
}

void TfrmConsumoServ::cbbReportNamesChange(TObject*) {
  ApplyReportChoice();
}

void TfrmConsumoServ::ApplyReportChoice() {
  // ItemIndex counts from zero, so 2 is the third entry and -1, no selection, disables both
  // groups. The test depends on position, so reordering the report list would enable the filters
  // for another report.
  const bool enabled = cbbReportNames->ItemIndex() == kReportWithServiceFilters;
  grbServico->SetEnabled(enabled);
  rbtTodosServico->SetEnabled(enabled);
  rbtListaServico->SetEnabled(enabled);
  // The search button needs both conditions: the right report and list mode. With report 2 chosen
  // and rbtTodosServico checked, the radios are enabled but the button stays disabled.
  btnPesqServico->SetEnabled(enabled && rbtListaServico->Checked());
  grbCons->SetEnabled(enabled);
  rbttodosTipoCons->SetEnabled(enabled);
  rbtListaTipoCons->SetEnabled(enabled);
  BtnPesqTipoCons->SetEnabled(enabled && rbtListaTipoCons->Checked());
}

// A name must not stand beside a code it does not belong to, so any edit blanks it until
// Vd_CdFilial or the branch search fills it again.
void TfrmConsumoServ::edtCdFilialChange(TObject*) {
  edtNmFilial->SetText("");
}

void TfrmConsumoServ::edtCdFilialExit(TObject*) {
  Vd_CdFilial(false);
}

void TfrmConsumoServ::edtCdFilialKeyPress(TObject*, char& Key) {
  // Where char is signed, the byte 199 reads as -57 and would fail the comparison below; the cast
  // brings it back to 199.
  const auto c = static_cast<unsigned char>(Key);
  const bool codeCharacter = c == 8 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == 199;
  // A zero key drops the keystroke. Digits, capital letters, backspace and byte 199 pass, while
  // lower-case letters are refused.
  if (!codeCharacter) Key = '\0';
}

void TfrmConsumoServ::btpFilialBeforePesq(TObject*, bool&) {
  // qryFilial also serves Vd_CdFilial, which leaves it narrowed to one code. It is reopened here
  // with the "T" marker so that the search offers all branches. Closing comes first because
  // opening a dataset that is already open would not run the query with the new parameters.
  qryFilial->Close();
  qryFilial->ParamByName("P_CDFILIAL")->SetAsString("");
  qryFilial->ParamByName("P_TCDFILIAL")->SetAsString("T");
  qryFilial->Open();
  // The customers were picked under the previous branch. They are dropped before the search
  // starts, so in list mode they must be picked again whatever the search ends with.
  stListaCliente = AnsiString();
}

void TfrmConsumoServ::btpFilialAfterPesq(TObject*) {
  // Code before name again, because a change of the code blanks the name.
  edtCdFilial->SetText(qryFilialCDFILIAL->AsString());
  edtNmFilial->SetText(qryFilialNMFILIAL->AsString());
}

// Checks the branch code and fills in its name. With boObrigatorio a blank code is refused;
// without it a blank passes, which lets the user leave the field empty. On failure the focus
// returns to the field if it can take it, and the error goes on to the caller.
void TfrmConsumoServ::Vd_CdFilial(bool boObrigatorio) {
  try {
    if (boObrigatorio && EmptyString(edtCdFilial->Text())) {
      MensErro(msgPadrao->Msg("Filial_Inf"), true);
    }
    if (EmptyString(edtCdFilial->Text())) return;
    // Leaving the field already ran the lookup through edtCdFilialExit. A mandatory check
    // therefore repeats it only while the focus is still in the field, as when an action starts
    // without moving the focus.
    if (boObrigatorio && ActiveControl() != edtCdFilial) return;
    // The adjusted code is written back and then read from the field for the query, so the screen
    // and the parameter hold the same text. The name, which this write may blank, is set again at
    // the end.
    edtCdFilial->SetText(Ajusta(edtCdFilial->Text(), 4));
    qryFilial->Close();
    qryFilial->ParamByName("P_CDFILIAL")->SetAsString(edtCdFilial->Text());
    qryFilial->ParamByName("P_TCDFILIAL")->SetAsString("");
    qryFilial->Open();
    if (qryFilial->IsEmpty()) MensErro(msgPadrao->Msg("FILIAL_NCAD"), true);
    edtNmFilial->SetText(qryFilialNMFILIAL->AsString());
  } catch (...) {
    // A fixed branch locks the field: the refusal stands and the focus stays where it is.
    if (edtCdFilial->CanFocus()) edtCdFilial->SetFocus();
    throw;
  }
}

void TfrmConsumoServ::Vd_DataIni(bool boObrigatorio) {
  Vd_CampoData(depDataIni, "DataIni_Dv_Inf", boObrigatorio);
}

void TfrmConsumoServ::Vd_DataFim(bool boObrigatorio) {
  Vd_CampoData(depDataFim, "DataFim_Dv_Inf", boObrigatorio);
}

// A blank field fails only when the date is mandatory, and a filled one must hold a valid date in
// either mode. The message for an invalid date quotes what the user typed.
void TfrmConsumoServ::Vd_CampoData(TDateEditPlus* campo, const AnsiString& chave,
                                   bool boObrigatorio) {
  try {
    const bool vazio = EmptyString(campo->Text());
    if (boObrigatorio && vazio) MensErro(msgPadrao->Msg(chave), true);
    if (!vazio && !campo->IsDateValid()) {
      MensErro("'" + campo->EditText() + "'" + " " + msgPadrao->Msg("Data_Inv"), true);
    }
  } catch (...) {
    FocaDataAposFalha(campo);
    throw;
  }
}

// Compares the two dates only when both are filled, since the layout editor allows blanks. Equal
// dates pass, giving a one-day period: 10 to 10 is accepted, 11 to 10 is refused with the focus on
// the start date.
void TfrmConsumoServ::Vd_Data() {
  if (EmptyString(depDataIni->Text()) || EmptyString(depDataFim->Text())) return;
  try {
    if (!(depDataFim->GetDate() >= depDataIni->GetDate())) {
      MensErro(msgPadrao->Msg("DTINI>DTFIM"), true);
    }
  } catch (...) {
    FocaDataAposFalha(depDataIni);
    throw;
  }
}

void TfrmConsumoServ::FocaDataAposFalha(TDateEditPlus* campo) {
  // The field's own check on entering it would show the same error a second time.
  boFocandoDataAposFalha = true;
  // The flag must go back to false on both ways out; left set, it would switch off the checks in
  // both enter handlers. If SetFocus throws, its exception takes the place of the one the caller
  // was about to rethrow.
  try {
    campo->SetFocus();
  } catch (...) {
    boFocandoDataAposFalha = false;
    throw;
  }
  boFocandoDataAposFalha = false;
}

// Entering a field re-checks a value already in it but accepts a blank, so the user can move into
// an empty date without a message.
void TfrmConsumoServ::depDataIniEnter(TObject*) {
  if (!boFocandoDataAposFalha) Vd_DataIni(false);
}

void TfrmConsumoServ::depDataFimEnter(TObject*) {
  if (!boFocandoDataAposFalha) Vd_DataFim(false);
}

void TfrmConsumoServ::Vd_ListaFiltro(TRadioButton* rbtLista, const AnsiString& stLista,
                                     const AnsiString& chave, bool boObrigatorio) {
  // Passes in "all" mode, with a non-empty list, or when the filter is not mandatory. Only list
  // mode with nothing chosen goes on to the message.
  if (!rbtLista->Checked() || !stLista.IsEmpty() || !boObrigatorio) return;
  // A list radio that the report choice disabled cannot take the focus; the filter's message
  // refuses the action all the same and the focus stays where it is.
  try {
    // The focus is set before the message and once more in the handler below, which covers a
    // message that has moved it.
    if (rbtLista->CanFocus()) rbtLista->SetFocus();
    MensErro(msgPadrao->Msg(chave), true);
  } catch (...) {
    if (rbtLista->CanFocus()) rbtLista->SetFocus();
    throw;
  }
}

void TfrmConsumoServ::Vd_Loja(bool boObrigatorio) {
  Vd_ListaFiltro(rdbLojaLista, stListaLoja, "Loja_inf", boObrigatorio);
}

void TfrmConsumoServ::Vd_Caixa(bool boObrigatorio) {
  Vd_ListaFiltro(rbtListaCaixa, stListaCaixa, "Caixa_inf", boObrigatorio);
}

void TfrmConsumoServ::Vd_Cliente(bool boObrigatorio) {
  Vd_ListaFiltro(rbtListaClie, stListaCliente, "Cliente_inf", boObrigatorio);
}

void TfrmConsumoServ::Vd_Servico(bool boObrigatorio) {
  Vd_ListaFiltro(rbtListaServico, stListaServico, "Servico_inf", boObrigatorio);
}

void TfrmConsumoServ::Vd_TipoCons(bool boObrigatorio) {
  Vd_ListaFiltro(rbtListaTipoCons, stListaTipoCons, "TipoCons_inf", boObrigatorio);
}

// The "T" is a placeholder: in "all" mode EscreveParFiltro sends an empty selection, not this
// text.
void TfrmConsumoServ::rdbLojaTodosClick(TObject*) {
  stListaLoja = "T";
  btpLoja->SetEnabled(!rdbLojaTodos->Checked());
}

void TfrmConsumoServ::rdbLojaListaClick(TObject*) {
  // The list has to be emptied here. A leftover "T" would count as a choice, Vd_Loja would pass,
  // and the text would go to the query as a store code.
  stListaLoja = AnsiString();
  btpLoja->SetEnabled(!rdbLojaTodos->Checked());
}

// Unlike the store radios, the till radios leave their list alone, so switching to "all" and back
// keeps the earlier choice.
void TfrmConsumoServ::rbtTodosCaixaClick(TObject*) {
  btnCaixa->SetEnabled(false);
}

void TfrmConsumoServ::rbtListaCaixaClick(TObject*) {
  btnCaixa->SetEnabled(true);
}

void TfrmConsumoServ::rbtTodosClieClick(TObject*) {
  btpCliente->SetEnabled(false);
  // The types on offer depend on the chosen customers, so a type picked for one customer does not
  // carry over to "all customers".
  stListaTipoCons = AnsiString();
}

void TfrmConsumoServ::rbtListaClieClick(TObject*) {
  btpCliente->SetEnabled(true);
}

void TfrmConsumoServ::rbtTodosServicoClick(TObject*) {
  btnPesqServico->SetEnabled(false);
}

// The report choice needs no test here, because ApplyReportChoice disables this radio for the
// other reports and the user cannot click it then.
void TfrmConsumoServ::rbtListaServicoClick(TObject*) {
  btnPesqServico->SetEnabled(true);
}

void TfrmConsumoServ::rbttodosTipoConsClick(TObject*) {
  BtnPesqTipoCons->SetEnabled(false);
}

void TfrmConsumoServ::rbtListaTipoConsClick(TObject*) {
  BtnPesqTipoCons->SetEnabled(true);
}

// Offers the stores of the branch on screen; the empty P_TCDFILIAL turns off the "all branches"
// mode. An empty result is refused with a message before the list opens. PesquisaLista receives
// stListaLoja and puts the selection there for the report and the till search.
void TfrmConsumoServ::btpLojaClick(TObject*) {
  qryLoja->Close();
  qryLoja->ParamByName("P_CDFILIAL")->SetAsString(edtCdFilial->Text());
  qryLoja->ParamByName("P_TCDFILIAL")->SetAsString("");
  qryLoja->Open();
  if (qryLoja->IsEmpty()) MensErro(msgPadrao->Msg("Loja_vazia"), true);
  PesquisaLista(dtsLoja__, "CDLOJA", msgPadrao->Msg("Loja"), false, stListaLoja);
}

// Tills are looked up within the branch and the chosen stores, so both are checked first. Without
// the store check, list mode with nothing picked would send an empty selection together with an
// empty marker.
void TfrmConsumoServ::btnCaixaClick(TObject*) {
  Vd_CdFilial(true);
  Vd_Loja(true);
  qryCaixa->Close();
  qryCaixa->ParamByName("P_CDFILIAL")->SetAsString(edtCdFilial->Text());
  TParams* params = qryCaixa->GetIBParams();
  if (rdbLojaTodos->Checked()) {
    params->ParamByName("P_CDLOJA")->SetValue(Variant(AnsiString()));
    params->ParamByName("P_TCDLOJA")->SetValue(Variant(AnsiString("T")));
  } else {
    params->ParamByName("P_CDLOJA")->SetValue(Variant(stListaLoja));
    params->ParamByName("P_TCDLOJA")->SetValue(Variant(AnsiString()));
  }
  qryCaixa->Open();
  // The list is built from the field CAIXA, not CDCAIXA, so these are the values the report later
  // receives in P_CDCAIXA.
  PesquisaLista(dtsCaixa, "CAIXA", msgPadrao->Msg("CAIXA"), false, stListaCaixa);
}

void TfrmConsumoServ::btpClienteClick(TObject*) {
  Vd_CdFilial(true);
  // Cleared before the customer search opens, because BtnPesqTipoConsClick may offer other types
  // for the new customers. A refused branch throws one line earlier and leaves the list untouched.
  stListaTipoCons = AnsiString();
  qryCliente->Close();
  qryCliente->ParamByName("P_CDFILIAL")->SetAsString(edtCdFilial->Text());
  qryCliente->Open();
  PesquisaLista(dtsCliente, "CDCLIENTE", msgPadrao->Msg("Cliente"), false, stListaCliente);
}

void TfrmConsumoServ::btnPesqServicoClick(TObject*) {
  Vd_CdFilial(true);
  qryServico->Close();
  qryServico->ParamByName("P_CDFILIAL")->SetAsString(edtCdFilial->Text());
  qryServico->Open();
  PesquisaLista(dtsServico, "CDSERVFILI", msgPadrao->Msg("Servico"), false, stListaServico);
}

// Chooses which consumer types to offer from the number of customers. "All customers", or a count
// such as 3, offers every type. A count of 1 tries that customer's own types, then the branch's
// types, then every type, and the first source with rows wins. All paths store the choice in
// stListaTipoCons.
void TfrmConsumoServ::BtnPesqTipoConsClick(TObject*) {
  Vd_CdFilial(true);
  // Makes sure that in list mode the count below runs on a non-empty customer list.
  Vd_Cliente(true);
  // In customer all mode every type is offered and the count plays no part.
  double qtdeClientes = 0;
  if (rbtListaClie->Checked()) {
    qryQtdeCliente->Close();
    qryQtdeCliente->ParamByName("P_CDCLIENTE")->SetAsString(stListaCliente);
    qryQtdeCliente->Open();
    qtdeClientes = qryQtdeClienteQTDE->AsFloat();
  }
  if ((rbtListaClie->Checked() && qtdeClientes > 1) || rbtTodosClie->Checked()) {
    PesquisaTodosTiposCons();
    return;
  }
  // Past this point there is exactly one customer. A count of 0 ends here without opening a
  // search.
  if (qtdeClientes != 1) return;
  qryTipoConsCli->Close();
  qryTipoConsCli->ParamByName("P_CDCLIENTE")->SetAsString(stListaCliente);
  qryTipoConsCli->Open();
  if (!qryTipoConsCli->IsEmpty()) {
    PesquisaLista(dtsTipoConsCli, "CDTIPOCONS", TituloTipoCons(), false, stListaTipoCons);
    return;
  }
  // Reached only when the customer has no types of its own; the branch's types are the next
  // source.
  qryTipoConsFili->Close();
  qryTipoConsFili->ParamByName("P_CDFILIAL")->SetAsString(edtCdFilial->Text());
  qryTipoConsFili->Open();
  if (!qryTipoConsFili->IsEmpty()) {
    PesquisaLista(dtsTipoConsFili, "CDTIPOCONS", TituloTipoCons(), false, stListaTipoCons);
    return;
  }
  PesquisaTodosTiposCons();
}

// Shared by the "all or several customers" case and by the last fallback for a single customer.
// The query takes no parameters here, so neither branch nor customer narrows it.
void TfrmConsumoServ::PesquisaTodosTiposCons() {
  qryTipoCons->Close();
  qryTipoCons->Open();
  PesquisaLista(dtsTipoCons, "CDTIPOCONS", TituloTipoCons(), false, stListaTipoCons);
}

AnsiString TfrmConsumoServ::TituloTipoCons() const {
  return msgPadrao->Msg("TipoCons") + "|" + msgPadrao->Msg("TIP_N_CAD");
}

void TfrmConsumoServ::qryClienteNRINSJURCLIEGetText(TField*, AnsiString& Text, bool) {
  // AsString returns the stored value. In the VCL the display text of a field comes from this very
  // event, so asking for it here would call the handler again. The kind is read from the same
  // current row, which keeps number and mask together.
  const AnsiString number = qryClienteNRINSJURCLIE->AsString();
  const AnsiString kind = qryClienteIDTPIJURCLIE->AsString();
  Text = FormatMaskText(PictPess(kind), number);
}

// The package's own entry points, which the host's package loader calls.
namespace {
const char* const kRequires[] = {"_qsl", "_rtl", "_qr", "_lib", "_ger", "_frm", "_db", "_vcl"};
// The count is worked out from the array, so adding a name to kRequires needs no second change:
// with eight entries the division gives 8.
const TPackageInfo kPackageInfo = {"Pkg_Svc47100", kRequires,
                                   static_cast<int>(sizeof kRequires / sizeof kRequires[0])};
}  // namespace

extern "C" {
// Returns the address of a constant that lives as long as the package is loaded; the caller must
// not free it.
const TPackageInfo* PackageInfo() {
  return &kPackageInfo;
}

// Repeats the variables' starting values, which matters if the package is initialised again while
// still in memory: the next CriaConsumoServ then builds a new form.
void Initialize() {
  boIdCriado = false;
  boPrimeiraAtivacao = true;
}

// Releases the text held by the file-level lists while the package is still loaded, instead of
// leaving it to their destructors.
void Finalize() {
  stListaTipoCons = AnsiString();
  stListaServico = AnsiString();
  stListaCliente = AnsiString();
  stListaCaixa = AnsiString();
  stListaLoja = AnsiString();
}
}

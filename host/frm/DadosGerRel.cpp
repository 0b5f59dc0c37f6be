#include "frm/DadosGerRel.h"

#include <QAbstractButton>
#include <filesystem>

#include "frm/ReportKeys.h"
#include "ger/Session.h"
#include "qr/ReportDirectory.h"
#include "qsl/Routines.h"
#include "vcl/Dialogs.h"
#include "vcl/KeyShortcuts.h"
#include "vcl/TypeInfo.h"

const TMetaClass& TfrmDadosGerRel::StaticClass() {
  static const TMetaClass meta("TfrmDadosGerRel", &TForm::StaticClass(), nullptr,
                               [](TMetaClass& m) {
                                 VCL_FIELD(m, TfrmDadosGerRel, lblCodTela);
                                 VCL_FIELD(m, TfrmDadosGerRel, grbDadosRel);
                                 VCL_FIELD(m, TfrmDadosGerRel, panRelat);
                                 VCL_FIELD(m, TfrmDadosGerRel, lblRelatorio);
                                 VCL_FIELD(m, TfrmDadosGerRel, cbbReportNames);
                                 VCL_FIELD(m, TfrmDadosGerRel, bvlSeparator);
                                 VCL_FIELD(m, TfrmDadosGerRel, panMenu);
                                 VCL_FIELD(m, TfrmDadosGerRel, panBotoes);
                                 VCL_FIELD(m, TfrmDadosGerRel, sbtPrint);
                                 VCL_FIELD(m, TfrmDadosGerRel, sbtPreview);
                                 VCL_FIELD(m, TfrmDadosGerRel, sbtSalvarComo);
                                 VCL_FIELD(m, TfrmDadosGerRel, sbtReportEdit);
                                 VCL_FIELD(m, TfrmDadosGerRel, lblCodRel);
                                 VCL_FIELD(m, TfrmDadosGerRel, msgPadrao);
                                 VCL_FIELD(m, TfrmDadosGerRel, rpddPadrao);
                                 VCL_HANDLER(m, TfrmDadosGerRel, FormCreate);
                                 VCL_HANDLER(m, TfrmDadosGerRel, FormActivate);
                                 VCL_HANDLER(m, TfrmDadosGerRel, FormClose);
                                 VCL_HANDLER(m, TfrmDadosGerRel, sbtPrintClick);
                                 VCL_HANDLER(m, TfrmDadosGerRel, sbtPreviewClick);
                                 VCL_HANDLER(m, TfrmDadosGerRel, sbtSalvarComoClick);
                                 VCL_HANDLER(m, TfrmDadosGerRel, sbtReportEditClick);
                               });
  return meta;
}

void TfrmDadosGerRel::Loaded() {
  TForm::Loaded();
  for (const TReportKey& key : kReportKeys) {
    auto* button = dynamic_cast<TSpeedButton*>(FindComponent(key.button));
    if (!button) continue;
    ClickOnKeys(static_cast<QAbstractButton*>(button->Widget()), Widget(),
                Qt::WidgetWithChildrenShortcut, key.keys);
  }
}

void TfrmDadosGerRel::FormCreate(TObject*) {
  ListReportsSelecting(std::string());
}

void TfrmDadosGerRel::ListReportsSelecting(const std::string& file) {
  const std::vector<TReportEntry> reports =
      ListReports(Session().reportDirectory.ToUtf8(), lblCodRel->Caption());
  std::vector<AnsiString> titles;
  reportFiles_.clear();
  int selected = reports.empty() ? -1 : 0;
  for (const TReportEntry& report : reports) {
    if (report.file == file) selected = static_cast<int>(titles.size());
    titles.push_back(report.title);
    reportFiles_.push_back(report.file);
  }
  cbbReportNames->SetItems(titles);
  cbbReportNames->SetItemIndex(selected);
}

void TfrmDadosGerRel::FormActivate(TObject*) {}

void TfrmDadosGerRel::FormClose(TObject*, TCloseAction& Action) {
  Action = TCloseAction::caFree;
}

std::string TfrmDadosGerRel::ChosenReportFile() const {
  const int index = cbbReportNames->ItemIndex();
  if (index < 0 || index >= static_cast<int>(reportFiles_.size())) return {};
  return reportFiles_[static_cast<std::size_t>(index)];
}

std::string TfrmDadosGerRel::RequireChosenReport() const {
  std::string file = ChosenReportFile();
  if (file.empty()) Abort();
  if (!std::filesystem::is_regular_file(file)) {
    MensErro(
        Format(msgPadrao->Msg("Arq_Rel_Err"), {lblCodRel->Caption(), Session().reportDirectory}),
        true);
  }
  return file;
}

void TfrmDadosGerRel::sbtPrintClick(TObject*) {
  rpddPadrao->Print(RequireChosenReport());
}

void TfrmDadosGerRel::sbtPreviewClick(TObject*) {
  rpddPadrao->Preview(RequireChosenReport());
}

void TfrmDadosGerRel::sbtSalvarComoClick(TObject*) {
  const std::string file = RequireChosenReport();
  AnsiString title = cbbReportNames->Text();
  if (!InputQuery(msgPadrao->Msg("NovoCaption"), msgPadrao->Msg("NovoPrompt"), title)) return;
  if (title.Trim().IsEmpty()) return;
  const int before = cbbReportNames->ItemIndex();
  ListReportsSelecting(rpddPadrao->SaveAs(file, title));
  // The copy is now the chosen report, as if the person had picked it.
  if (cbbReportNames->ItemIndex() != before && cbbReportNames->OnChange) {
    cbbReportNames->OnChange(cbbReportNames);
  }
}

void TfrmDadosGerRel::sbtReportEditClick(TObject*) {
  const std::string file = RequireChosenReport();
  if (rpddPadrao->Edit(file)) ListReportsSelecting(file);
}

#pragma once
// The base report screen: the report list of a report code, the print, preview, save-as and
// report-edit buttons, the message table and the report designer dialog. Report screens derive
// from it and add their filters.
#include <optional>

#include "frm/FilterSetFile.h"
#include "qr/ReportDesignerDialog.h"
#include "qr/ReportDirectory.h"
#include "qr/ReportExport.h"
#include "qsl/BtnPesquisa.h"
#include "qsl/Messages.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TfrmDadosGerRel : public TForm {
  VCL_DECLARE_CLASS(TfrmDadosGerRel)
 public:
  explicit TfrmDadosGerRel(TComponent* owner) : TForm(owner) {}

  TLabel* lblCodTela = nullptr;
  TGroupBox* grbDadosRel = nullptr;
  TPanel* panRelat = nullptr;
  TLabel* lblRelatorio = nullptr;
  TComboBox* cbbReportNames = nullptr;
  TBevel* bvlSeparator = nullptr;
  TPanel* panMenu = nullptr;
  TPanel* panBotoes = nullptr;
  TButtonFlat* sbtPrint = nullptr;
  TButtonFlat* sbtPreview = nullptr;
  TButtonFlat* sbtSalvarComo = nullptr;
  TButtonFlat* sbtReportEdit = nullptr;
  TLabel* lblCodRel = nullptr;
  TMessages* msgPadrao = nullptr;
  TReportDesignerDialog* rpddPadrao = nullptr;

  // Lists the definitions of the report code that lblCodRel shows and selects the first. A
  // definition that does not read is listed in its place by its file name, marked "(ilegível)";
  // choosing it shows why it does not read.
  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  // A closed report screen is freed.
  void FormClose(TObject* Sender, TCloseAction& Action);
  // Each action runs the chosen report through rpddPadrao; a report whose file has gone shows
  // "Arq_Rel_Err" with the report code and the directory, one that does not read its file, line
  // and fault, and with no report listed because the directory could not be read, the action
  // says so.
  // Prints the report, on a printer or to a PDF file, as the print dialog says.
  void sbtPrintClick(TObject* Sender);
  // Shows the report's pages in the preview.
  void sbtPreviewClick(TObject* Sender);
  // Asks for a title ("NovoCaption", "NovoPrompt"), runs the report and saves a copy of its
  // definition with that title, which the list then shows and selects.
  void sbtSalvarComoClick(TObject* Sender);
  // Opens the designer over the report's definition; the list shows what was saved.
  void sbtReportEditClick(TObject* Sender);

  // The definition file of the report chosen in cbbReportNames; empty when none is chosen.
  std::string ChosenReportFile() const;

  // Salvar filtros...: asks a name and keeps the screen's filters under it, in the file of the
  // screen code that lblCodTela shows (FilterSetFile.h).
  void SaveFilters();
  // Carregar filtros...: asks which saved filters and plays them onto the screen as a person
  // enters them (FilterSetScreen.h); what did not match is said in one message.
  void LoadFilters();
  // Plays the saved filters of that name onto the screen as Carregar filtros... plays the set
  // chosen. Returns the message that Carregar filtros... shows of what did not match, empty when
  // the set loaded whole. Throws Exception when the screen has no saved filters of that name.
  std::string LoadFiltersNamed(const std::string& name);

  // Runs the chosen report through Visualizar, the screen's checks first, and writes its pages to
  // path in that format in place of showing them, as the preview's export writes them. Returns
  // the pages written. Throws EAbort when the screen refused the report (it said why in a
  // message), and whatever the run throws.
  int ExportReport(const std::string& path, TExportFormat format);

 protected:
  // Binds the keys of the buttons (ReportKeys.h) and gives the screen its context menu with the
  // two entries of the saved filters.
  void Loaded() override;

 private:
  std::vector<TReportEntry> reports_;
  AnsiString directoryFault_;
  // Where Visualizar writes the pages in place of the preview, while ExportReport runs.
  struct TExportTarget {
    std::string path;
    TExportFormat format;
    int pages = -1;  // written; -1 until then
  };
  std::optional<TExportTarget> exportTarget_;
  // Plays the set; the message of what did not match, or empty.
  std::string PlayFilterSet(const TFilterSet& set);
  // The chosen report's file; shows "Arq_Rel_Err" and aborts when it is gone.
  std::string RequireChosenReport() const;
  // Shows "TituloRepetido" and aborts when a definition of the report code has that title, letters
  // compared without their case.
  void RefuseListedTitle(const AnsiString& title) const;
  // Lists the definitions of the report code and selects the one of that file, else the first.
  void ListReportsSelecting(const std::string& file);
};

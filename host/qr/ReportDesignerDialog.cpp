/*
 * Runs report definitions for the printer, a preview, an exported file, a retitled copy or the
 * designer. Each of these methods starts from a definition file, and all but Edit load it here
 * before running it. The runs share the BeforeGetQueryParams event and taken_, which are passed
 * along each time. Edit runs nothing itself but hands the designer callbacks that do.
 */
#include "qr/ReportDesignerDialog.h"

#include <filesystem>

#include "db/Params.h"
#include "qr/DefinitionText.h"
#include "qr/DesignerWindow.h"
#include "qr/PreviewWindow.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportDirectory.h"
#include "qr/ReportExport.h"
#include "qr/ReportPrinting.h"
#include "qr/ReportRun.h"
#include "vcl/Properties.h"

const TMetaClass& TReportDesignerDialog::StaticClass() {
  static const TMetaClass meta("TReportDesignerDialog", &TComponent::StaticClass(),
                               &CreateComponent<TReportDesignerDialog>, [](TMetaClass& m) {
                                 m.Property(
                                     "BeforeGetQueryParams",
                                     props::Event(&TReportDesignerDialog::BeforeGetQueryParams));
                                 m.Property("Left", props::Ignored());
                                 m.Property("Top", props::Ignored());
                               });
  return meta;
}

TReportPages TReportDesignerDialog::Run(TReportDefinition& definition) {
  return RunReport(definition, BeforeGetQueryParams, taken_);
}

void TReportDesignerDialog::Print(const std::string& file) {
  auto definition = TReportDefinition::Load(file);
  PrintPages(Run(*definition));
}

void TReportDesignerDialog::Preview(const std::string& file) {
  auto definition = TReportDefinition::Load(file);
  ShowPreviewWhileRunning([&](const TPagesLaidOut& laidOut) {
    // The overload that takes laidOut also wants a list of columns; nothing here reads it.
    std::vector<TQueryColumn> columns;
    return RunReport(*definition, BeforeGetQueryParams, taken_, columns, laidOut);
  });
}

int TReportDesignerDialog::Export(const std::string& file, TExportFormat format,
                                  const std::string& path) {
  auto definition = TReportDefinition::Load(file);
  const TReportPages pages = Run(*definition);
  WriteReport(format, pages, path, TPageSelection::All(pages.Count()));
  return pages.Count();
}

std::string TReportDesignerDialog::SaveAs(const std::string& file, const AnsiString& title) {
  auto definition = TReportDefinition::Load(file);
  // The pages are dropped: the run is there so that a definition that fails to run throws before a
  // copy is written.
  Run(*definition);
  const std::string text = RetitleDefinition(ReadDefinitionText(file), title);
  // Read only for its checks, so that a text the new title has spoiled is refused before
  // WriteNewCopy; file names the source in errors.
  TReportDefinition::Read(text, file);
  return WriteNewCopy(std::filesystem::path(file).parent_path().string(), definition->ReportCode(),
                      text);
}

bool TReportDesignerDialog::Edit(const std::string& file) {
  // The callbacks take the definition as a parameter, so the designer can run one that differs
  // from the file. They capture this, so the dialog has to outlive their use.
  TDesignerWindow::TRuns runs;
  runs.pages = [this](TReportDefinition& definition, std::vector<TQueryColumn>& columns) {
    return RunReport(definition, BeforeGetQueryParams, taken_, columns);
  };
  runs.query = [this](TReportDefinition& definition) {
    OpenReportQuery(definition, BeforeGetQueryParams, taken_);
  };
  runs.columns = [this](TReportDefinition& definition) {
    return DescribeReportQuery(definition, BeforeGetQueryParams, taken_);
  };
  return RunDesigner(file, runs);
}

// A null Params counts as having no such parameter.
bool ExistParam(TParams* Params, const AnsiString& Name) {
  return Params && Params->FindParam(Name) != nullptr;
}

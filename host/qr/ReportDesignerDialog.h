#pragma once
// The report designer dialog of the base report screens: it runs the chosen report and, before it
// takes the values of the report query's parameters, lets the screen write them. Every action
// reads the definition file afresh, runs it once, and prints, previews, copies or edits it.
#include <string>
#include <vector>

#include "rtl/Variant.h"
#include "vcl/Classes.h"

enum class TExportFormat;
class TParams;
class TReportDefinition;
struct TReportPages;

// Raised with the report query's parameter collection before the run takes its values. The flag
// comes in true; a handler that makes it false stops the run.
using TBeforeGetQueryParamsEvent = std::function<void(TParams* Params, bool& Flag)>;

// A parameter of the report query with the value that the run took.
struct TTakenParam {
  AnsiString name;
  Variant value;
};

class TReportDesignerDialog : public TComponent {
  VCL_DECLARE_CLASS(TReportDesignerDialog)
 public:
  explicit TReportDesignerDialog(TComponent* owner) : TComponent(owner) {}
  TBeforeGetQueryParamsEvent BeforeGetQueryParams;

  // Each action throws EReadError naming the file and the line at fault for a definition that
  // does not read, EDatabaseError with the engine's error for a query that fails, and EAbort when
  // the person cancels.

  // Runs the report and sends its pages to the printer, or to a PDF file, through the print dialog.
  void Print(const std::string& file);
  // Runs the report and shows its pages in the preview.
  void Preview(const std::string& file);
  // Runs the report and writes its pages, first to last, to path in that format, as the preview's
  // export writes them; returns how many pages it wrote.
  int Export(const std::string& file, TExportFormat format, const std::string& path);
  // Runs the report and saves a copy of its definition with that title beside it; returns the
  // copy's file. The definition is copied only when its report runs.
  std::string SaveAs(const std::string& file, const AnsiString& title);
  // Opens the designer over the definition; true when the person saved it there.
  bool Edit(const std::string& file);

  // The report query's parameters as the last run took them.
  const std::vector<TTakenParam>& TakenParams() const { return taken_; }

 private:
  std::vector<TTakenParam> taken_;

  TReportPages Run(TReportDefinition& definition);
};

// True when the collection holds a parameter of that name, compared without regard to case.
bool ExistParam(TParams* Params, const AnsiString& Name);

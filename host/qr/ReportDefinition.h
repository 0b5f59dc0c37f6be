#pragma once
// A report definition: the report's code and title, read from its file.
#include <string>

#include "vcl/Classes.h"

class TReportDefinition : public TComponent {
  VCL_DECLARE_CLASS(TReportDefinition)
 public:
  explicit TReportDefinition(TComponent* owner) : TComponent(owner) {}
  // Reads a definition file; throws EReadError naming the file and the line at fault.
  static std::unique_ptr<TReportDefinition> Load(const std::string& file);

  AnsiString ReportCode() const { return reportCode_; }
  void SetReportCode(const AnsiString& value) { reportCode_ = value; }
  AnsiString Title() const { return title_; }
  void SetTitle(const AnsiString& value) { title_ = value; }

 private:
  AnsiString reportCode_;
  AnsiString title_;
};

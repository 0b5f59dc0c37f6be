#pragma once
// The report definitions that a report directory holds.
#include <string>
#include <vector>

#include "rtl/AnsiString.h"

struct TReportEntry {
  std::string file;  // the definition's path
  AnsiString code;   // the report code it belongs to
  AnsiString title;
};

// The definitions of that report code, in the order of their file names. Throws Exception when
// the directory cannot be read or a definition there does not read.
std::vector<TReportEntry> ListReports(const std::string& directory, const AnsiString& code);
// The extension of definition files.
extern const char* const kReportExtension;

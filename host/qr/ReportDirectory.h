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

// The definitions of that report code: those shipped in the order of their file names, then the
// copies saved under new titles in the order they were saved. Throws Exception when the directory
// cannot be read or a definition there does not read.
std::vector<TReportEntry> ListReports(const std::string& directory, const AnsiString& code);
// A file name in the directory for a new copy of a definition of that code, made of the code and
// the copy's number alone: no title ever goes into a path.
std::string NewCopyFile(const std::string& directory, const AnsiString& code);
// The extension of definition files.
extern const char* const kReportExtension;

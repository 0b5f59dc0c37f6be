#pragma once
// The report definitions that a report directory holds.
#include <string>
#include <vector>

#include "rtl/AnsiString.h"

struct TReportEntry {
  std::string file;  // the definition's path
  // The report code it belongs to; for a definition that does not read, the code that its
  // ReportCode line still names, or empty when that line does not read either.
  AnsiString code;
  AnsiString title;
  // Why the definition does not read, naming the file and the line; empty when it reads. Such a
  // definition has no title.
  AnsiString fault;
};

struct TReportListing {
  std::vector<TReportEntry> reports;
  // Why the directory could not be read, naming it; empty when it could.
  AnsiString fault;
};

// The definitions of that report code: those shipped in the order of their file names, then the
// copies saved under new titles in the order they were saved. A definition of the code that does
// not read keeps its place among them, so that one bad file neither hides the others nor moves
// them; it is told to be of the code by its ReportCode line when that line still reads, else by
// its file's name, which begins with the code. A bad file of another code is not listed, so that
// the places of this code's definitions never depend on another code's files.
TReportListing ListReports(const std::string& directory, const AnsiString& code);
// Writes the text as a new copy of a definition of that code into the directory and gives back its
// path: a file name made of the code and the copy's number alone, no title ever going into a path.
// The number follows the directory's last copy; the file is made only where no file has its name,
// the next number being taken when another writer made that one first, so that copies saved at
// once from many desktops are all kept. Throws Exception when the directory cannot be read or the
// file cannot be written.
std::string WriteNewCopy(const std::string& directory, const AnsiString& code,
                         const std::string& text);
// The extension of definition files.
extern const char* const kReportExtension;

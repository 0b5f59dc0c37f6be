#include "qr/ReportDirectory.h"

#include <algorithm>
#include <filesystem>

#include "qr/ReportDefinition.h"
#include "rtl/Exceptions.h"

const char* const kReportExtension = ".rep";

std::vector<TReportEntry> ListReports(const std::string& directory, const AnsiString& code) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(directory, error)) {
    throw Exception(AnsiString::FromUtf8("The report directory " + directory + " does not exist"));
  }
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (entry.is_regular_file() && entry.path().extension() == kReportExtension) {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<TReportEntry> reports;
  for (const std::string& file : files) {
    auto definition = TReportDefinition::Load(file);
    if (SameText(definition->ReportCode(), code)) {
      reports.push_back({file, definition->ReportCode(), definition->Title()});
    }
  }
  return reports;
}

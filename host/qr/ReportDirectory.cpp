#include "qr/ReportDirectory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "qr/ReportDefinition.h"
#include "rtl/Exceptions.h"

const char* const kReportExtension = ".rep";

namespace {
namespace fs = std::filesystem;

// Copies are named CODE.copy-NNNN.rep.
const std::string kCopyMark = ".copy-";

// The copy's number, or 0 for a definition that is no copy.
int CopyNumber(const fs::path& file) {
  const std::string stem = file.stem().string();
  const std::size_t mark = stem.rfind(kCopyMark);
  if (mark == std::string::npos) return 0;
  const std::string digits = stem.substr(mark + kCopyMark.size());
  if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    return 0;
  }
  return std::stoi(digits);
}

std::vector<fs::path> DefinitionFiles(const std::string& directory) {
  std::error_code error;
  if (!fs::is_directory(directory, error)) {
    throw Exception(
        AnsiString::FromUtf8("O diretório de relatórios " + directory + " não existe."));
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (entry.is_regular_file() && entry.path().extension() == kReportExtension) {
      files.push_back(entry.path());
    }
  }
  return files;
}

// A code as it may stand in a file name: letters, digits and '_'.
std::string FileSafe(const AnsiString& code) {
  std::string out;
  for (char c : code.bytes()) {
    out += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
  }
  return out.empty() ? "report" : out;
}
}  // namespace

std::vector<TReportEntry> ListReports(const std::string& directory, const AnsiString& code) {
  std::vector<fs::path> files = DefinitionFiles(directory);
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return std::make_tuple(CopyNumber(a), a.filename().string()) <
           std::make_tuple(CopyNumber(b), b.filename().string());
  });
  std::vector<TReportEntry> reports;
  for (const fs::path& file : files) {
    auto definition = TReportDefinition::Load(file.string());
    if (SameText(definition->ReportCode(), code)) {
      reports.push_back({file.string(), definition->ReportCode(), definition->Title()});
    }
  }
  return reports;
}

std::string NewCopyFile(const std::string& directory, const AnsiString& code) {
  int last = 0;
  for (const fs::path& file : DefinitionFiles(directory)) last = std::max(last, CopyNumber(file));
  char number[16];
  std::snprintf(number, sizeof number, "%04d", last + 1);
  return (fs::path(directory) / (FileSafe(code) + kCopyMark + number + kReportExtension)).string();
}

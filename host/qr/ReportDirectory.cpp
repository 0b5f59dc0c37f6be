#include "qr/ReportDirectory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "qr/ReportDefinition.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"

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
  if (!std::all_of(digits.begin(), digits.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return 0;
  }
  return static_cast<int>(ParseInteger(digits, 1, 999999999).value_or(0));
}

[[noreturn]] void RefuseDirectory(const std::string& directory, const std::error_code& error) {
  throw Exception(AnsiString::FromUtf8("O diretório de relatórios '" + directory +
                                       "' não pôde ser lido: " + error.message()));
}

// The definition files of the directory. An entry whose kind cannot be told is taken, so that
// reading it says why it does not read.
std::vector<fs::path> DefinitionFiles(const std::string& directory) {
  std::error_code error;
  fs::directory_iterator entries(directory, error);
  if (error) RefuseDirectory(directory, error);
  std::vector<fs::path> files;
  // A failing step ends the walk with the error set.
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    std::error_code kindError;
    const bool regular = entries->is_regular_file(kindError);
    if ((regular || kindError) && entries->path().extension() == kReportExtension) {
      files.push_back(entries->path());
    }
  }
  if (error) RefuseDirectory(directory, error);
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

TReportListing ListReports(const std::string& directory, const AnsiString& code) {
  TReportListing listing;
  std::vector<fs::path> files;
  try {
    files = DefinitionFiles(directory);
  } catch (const Exception& e) {
    listing.fault = e.Message();
    return listing;
  }
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return std::make_tuple(CopyNumber(a), a.filename().string()) <
           std::make_tuple(CopyNumber(b), b.filename().string());
  });
  for (const fs::path& file : files) {
    try {
      auto definition = TReportDefinition::Load(file.string());
      if (SameText(definition->ReportCode(), code)) {
        listing.reports.push_back(
            {file.string(), definition->ReportCode(), definition->Title(), AnsiString()});
      }
    } catch (const Exception& e) {
      listing.reports.push_back({file.string(), AnsiString(), AnsiString(), e.Message()});
    }
  }
  return listing;
}

std::string NewCopyFile(const std::string& directory, const AnsiString& code) {
  int last = 0;
  for (const fs::path& file : DefinitionFiles(directory)) last = std::max(last, CopyNumber(file));
  char number[16];
  std::snprintf(number, sizeof number, "%04d", last + 1);
  return (fs::path(directory) / (FileSafe(code) + kCopyMark + number + kReportExtension)).string();
}

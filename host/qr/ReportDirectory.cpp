#include "qr/ReportDirectory.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

#include "qr/ReportDefinition.h"
#include "rtl/Ascii.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"
#include "rtl/ReplacedFile.h"
#include "vcl/DfmTree.h"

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
  if (!std::all_of(digits.begin(), digits.end(), Ascii::IsDigit)) {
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

// The report code that the ReportCode line of a definition names, read from that line alone, for
// a definition that does not read as a whole; empty when no such line reads.
AnsiString CodeOnItsLine(const std::string& text) {
  std::istringstream lines(text);
  const AnsiString property = "ReportCode";
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos ||
        !SameText(AnsiString(line.substr(start, property.bytes().size())), property)) {
      continue;
    }
    try {
      const TDfmObject object = ParseDfm("object Line: TLine\n" + line + "\nend\n");
      for (const TDfmProperty& read : object.properties) {
        if (SameText(read.name, property) && read.value.kind == TDfmValue::Kind::String) {
          return read.value.text;
        }
      }
    } catch (const Exception&) {
      // Not a line that reads: another one may.
    }
  }
  return {};
}

// A definition whose file holds the bytes it held when it was last listed is not read again: the
// list comes back each time a screen opens, and the definitions rarely change. The file is still
// read whole each time, so a change of any byte is seen, whatever its time and size say.
TReportEntry ReadEntry(const std::string& file) {
  struct TRead {
    std::string text;
    TReportEntry entry;
  };
  static std::map<std::string, TRead> known;
  std::string text;
  try {
    text = ReadDefinitionText(file);
  } catch (const Exception& e) {
    known.erase(file);
    return {file, AnsiString(), AnsiString(), e.Message()};
  }
  auto at = known.find(file);
  if (at != known.end() && at->second.text == text) return at->second.entry;
  TReportEntry entry{file, AnsiString(), AnsiString(), AnsiString()};
  try {
    auto definition = TReportDefinition::Read(text, file);
    entry.code = definition->ReportCode();
    entry.title = definition->Title();
  } catch (const Exception& e) {
    entry.fault = e.Message();
    entry.code = CodeOnItsLine(text);
  }
  known[file] = {std::move(text), entry};
  return entry;
}

// A code as it may stand in a file name: letters, digits and '_'.
std::string FileSafe(const AnsiString& code) {
  std::string out;
  for (char c : code.bytes()) {
    out += Ascii::IsLetterOrDigit(c) || c == '_' ? c : '_';
  }
  return out.empty() ? "report" : out;
}

// Whether the entry is a definition of that code: by the code it names, or, for one that does not
// read and names none, by its file's name, which begins with the code as the shipped definitions'
// names and the copies' do.
bool OfCode(const TReportEntry& entry, const AnsiString& code) {
  if (entry.fault.IsEmpty() || !entry.code.IsEmpty()) return SameText(entry.code, code);
  const std::string prefix = FileSafe(code);
  const std::string name = fs::path(entry.file).filename().string();
  return SameText(AnsiString(name.substr(0, prefix.size())), AnsiString(prefix));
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
    TReportEntry entry = ReadEntry(file.string());
    if (OfCode(entry, code)) listing.reports.push_back(std::move(entry));
  }
  return listing;
}

std::string WriteNewCopy(const std::string& directory, const AnsiString& code,
                         const std::string& text) {
  const auto lastCopy = [&directory] {
    int last = 0;
    for (const fs::path& file : DefinitionFiles(directory)) last = std::max(last, CopyNumber(file));
    return last;
  };
  const auto copyFile = [&directory, &code](int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return (fs::path(directory) / (FileSafe(code) + kCopyMark + digits + kReportExtension))
        .string();
  };
  int number = lastCopy() + 1;
  TReplacedFile file(copyFile(number), "de definição");
  file.Write(text.data(), text.size());
  // Another writer's copy took the number: the next one after both.
  while (!file.CommitNew(copyFile(number))) number = std::max(number + 1, lastCopy() + 1);
  return copyFile(number);
}

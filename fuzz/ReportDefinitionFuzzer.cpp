// The report-definition reader on any bytes: it builds a definition or refuses it with
// EReadError. A definition that reads also reads as its copy (save as), as the designer opens and
// saves it unchanged, and as the designer's save writes it.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qr/DefinitionText.h"
#include "qr/ReportDefinition.h"
#include "rtl/Exceptions.h"

namespace {
[[noreturn]] void Fail(const char* how, const char* what, const std::string& text) {
  std::fprintf(stderr, "a definition that reads %s: %s\n--- text:\n%s\n", how, what, text.c_str());
  std::abort();
}

// The definition read from text, which must read, with that title.
void MustRead(const char* how, const std::string& text, const AnsiString& title) {
  try {
    if (TReportDefinition::Read(text, how)->Title() != title) Fail(how, "another title", text);
  } catch (const EReadError& e) {
    Fail(how, e.Message().c_str(), text);
  }
}
}  // namespace

// Definitions are read in the host, where the application object exists: a definition may name
// any class, controls included.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  AnsiString title;
  try {
    title = TReportDefinition::Read(text, "fuzz")->Title();
  } catch (const EReadError&) {
    return 0;
  }
  MustRead("as its copy", RetitleDefinition(text, "Copia"), "Copia");
  MustRead("as the designer saves it", CanonicalDefinition(text), title);
  MustRead("after the designer opened it", JoinDefinition(SplitDefinition(text)), title);
  return 0;
}

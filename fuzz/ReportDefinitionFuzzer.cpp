// The report-definition reader on any bytes: it builds a definition or refuses it with
// EReadError. A definition that reads also reads as its copy (save as) and with its title edited in
// place as the designer edits it.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qr/DefinitionText.h"
#include "qr/ReportDefinition.h"
#include "qr/designer/DefinitionSource.h"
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
  try {
    TReportDefinition::Read(text, "fuzz");
  } catch (const EReadError&) {
    return 0;
  }
  MustRead("as its copy", RetitleDefinition(text, "Copia"), "Copia");
  const TDefinitionSource source(text);
  TSourceEdit edit;
  source.SetProperty(edit, source.Root(), "Title", TextValue("Editado"));
  MustRead("with the designer's title", edit.AppliedTo(text), "Editado");
  return 0;
}

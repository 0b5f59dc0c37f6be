#pragma once
// The keys of the base report screens' buttons: each acts as a click on its button while the focus
// is anywhere in the screen. Scripts and people rely on them; add, never change.
#include <cstddef>

struct TReportKey {
  const char* button;  // the button's component name
  const char* keys;    // in the toolkit's portable form
  const char* action;  // what the key does, as the list of keys shows it
};

inline constexpr TReportKey kReportKeys[] = {
    {"sbtPrint", "Ctrl+P", "Imprimir o relatório"},
    {"sbtPreview", "Ctrl+Shift+P", "Visualizar o relatório"},
    {"sbtSalvarComo", "Ctrl+Shift+S", "Salvar o relatório como"},
    {"sbtReportEdit", "Ctrl+Shift+E", "Editar o relatório"},
};

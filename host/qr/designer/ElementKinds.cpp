/*
 * Holds the table of element kinds and two lookups in it, by kind and by class name. The table is
 * built on the first call and lives until the program ends, so the references and pointers given
 * out stay valid.
 */
#include "qr/designer/ElementKinds.h"

#include <algorithm>

const std::vector<TElementKindInfo>& ElementKinds() {
  static const std::vector<TElementKindInfo> kinds = {
      {TElementKind::ekLabel, "TReportLabel", "lbl", "btnAddLabel", "Texto"},
      {TElementKind::ekField, "TReportField", "fld", "btnAddField", "Campo"},
      {TElementKind::ekTotal, "TReportTotal", "tot", "btnAddTotal", "Total"},
      {TElementKind::ekPageNumber, "TReportSystemData", "sys", "btnAddPageNumber",
       "Número da página"},
      {TElementKind::ekPrintDate, "TReportSystemData", "sys", "btnAddPrintDate", "Data de emissão"},
      {TElementKind::ekTitle, "TReportSystemData", "sys", "btnAddTitle", "Título do relatório"},
      {TElementKind::ekFilter, "TReportParameter", "prm", "btnAddFilter", "Filtro (parâmetro)"},
      {TElementKind::ekChart, "TReportChart", "cht", "btnAddChart", "Gráfico"},
  };
  return kinds;
}

const TElementKindInfo& InfoOfKind(TElementKind kind) {
  const auto& kinds = ElementKinds();
  // Every kind of the enumeration has its entry.
  return *std::find_if(kinds.begin(), kinds.end(),
                       [kind](const TElementKindInfo& k) { return k.kind == kind; });
}

// Several kinds can share a class, and the table's order decides between them: "TReportSystemData"
// gives the page number, not the print date or the title. Letter case does not matter.
const TElementKindInfo* FirstKindOfClass(const AnsiString& className) {
  for (const TElementKindInfo& k : ElementKinds()) {
    if (SameText(className, AnsiString(k.className))) return &k;
  }
  return nullptr;
}

#pragma once
// The prompts of the saved filter sets, each a modal window named "frmFiltros": the name to save
// under, and the set to load.
#include <string>
#include <vector>

#include "frm/FilterSetFile.h"

// A way to keep the period: fixed dates (period empty) or one of RelativePeriodNames; the label
// shows the dates it gives today.
struct TPeriodChoice {
  std::string label;
  std::string period;
};
struct TSaveChoice {
  std::string name;
  std::string period;
};

// "Salvar filtros": a name, typed or one of those already saved, and, when periods are offered,
// how the period is kept (the first offered is chosen at first). A name that does not serve is
// refused with its reason and a name already saved is replaced only after the person says so;
// the prompt stays open meanwhile. False when cancelled.
bool AskFilterSetToSave(const std::vector<std::string>& names,
                        const std::vector<TPeriodChoice>& periods, TSaveChoice& choice);
// "Carregar filtros": one of the sets, in their order, with when and where each was saved and the
// period it gives (periods, one for each set; empty for a set without one). False when cancelled.
bool AskFilterSetToLoad(const std::vector<TFilterSet>& sets,
                        const std::vector<std::string>& periods, std::string& name);

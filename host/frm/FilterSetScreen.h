#pragma once
// A report screen's filters, read from the controls it holds and played back onto them as a
// person enters them. Whatever the screen, its filters are found from its controls: the edits a
// person can type into (date fields included), the checked radio button of each group, the
// search buttons that open a pick list for a list radio (their Associate) with the keys that the
// selection picked through them holds, and the report chosen in the base screen's list.
#include <string>
#include <vector>

#include "frm/FilterSetFile.h"

class TDateEditPlus;
class TfrmDadosGerRel;

// The screen's period: its first date field in tab order and the next date field of the same
// parent, the start and the end; both null when the screen has no such pair.
struct TPeriodFields {
  TDateEditPlus* start = nullptr;
  TDateEditPlus* end = nullptr;
};
TPeriodFields PeriodFieldsOf(const TfrmDadosGerRel& screen);

// The filters as the screen holds them, its period as fixed dates; no name yet.
TFilterSet CollectFilters(const TfrmDadosGerRel& screen);

// Plays the set onto the screen through its own handlers, with real clicks and keys: the field
// that has the focus first when the set has its text (choosing the report leaves that field, which
// the screen then checks), the report next (it may switch filters on and off), then each filter in
// tab order, typing into each field and leaving it with Tab, clicking each radio that the set
// checks, and answering each pick list with the set's keys. A relative period is counted from
// today (rtl/Clock). A field that the screen refuses ends the play there. Returns a line for each
// thing that did not match, in the order met: a report no longer listed, a field the session
// locks, a refused field or radio, a list that did not open, keys no longer offered.
std::vector<std::string> ReplayFilters(TfrmDadosGerRel& screen, const TFilterSet& set);

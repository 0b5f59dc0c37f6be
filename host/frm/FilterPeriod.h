#pragma once
// The periods that a saved filter set can hold relative to today, by the names a person chooses
// them by.
#include <optional>
#include <string>
#include <vector>

#include "rtl/DateTime.h"

struct TPeriod {
  TDateTime start;
  TDateTime end;
};

// "mês atual", "mês anterior", "últimos 7 dias", "ano atual", in the order they are offered.
const std::vector<std::string>& RelativePeriodNames();
// The first and last day of the period named, counted from today: the whole current or previous
// month, the seven days that end today, the whole current year. Null for a name that is none of
// them.
std::optional<TPeriod> RelativePeriod(const std::string& name, TDateTime today);

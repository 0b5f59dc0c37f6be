/*
 * Turns the name of a relative period into its first and last calendar day, counted from the day
 * given, so the same name yields new dates as time passes.
 */
#include "frm/FilterPeriod.h"

const std::vector<std::string>& RelativePeriodNames() {
  static const std::vector<std::string> names = {"mês atual", "mês anterior", "últimos 7 dias",
                                                 "ano atual"};
  return names;
}

namespace {
TPeriod WholeMonth(int year, int month) {
  return {TDateTime::EncodeDate(year, month, 1),
          TDateTime::EncodeDate(year, month, DaysInMonth(year, month))};
}
}  // namespace

std::optional<TPeriod> RelativePeriod(const std::string& name, TDateTime today) {
  int year = 0, month = 0, day = 0;
  today.DecodeDate(year, month, day);
  const TDateTime thisDay = TDateTime::EncodeDate(year, month, day);
  if (name == "mês atual") return WholeMonth(year, month);
  // In January the month before is December of the previous year.
  if (name == "mês anterior")
    return month == 1 ? WholeMonth(year - 1, 12) : WholeMonth(year, month - 1);
  // Both ends count, so seven days reach back only six: today the 10th gives the 4th to the 10th.
  if (name == "últimos 7 dias") return TPeriod{TDateTime(thisDay.Value() - 6), thisDay};
  if (name == "ano atual") {
    return TPeriod{TDateTime::EncodeDate(year, 1, 1), TDateTime::EncodeDate(year, 12, 31)};
  }
  return std::nullopt;
}

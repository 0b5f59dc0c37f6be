/*
 * Fills the report's parameters by name: fixed values for the branch and the two dates, "T" for
 * names that begin with P_T, an empty string for the rest.
 */
#include "ReportFilters.h"

#include <string>

#include "db/Params.h"

void WriteFilters(TParams* params, bool&) {
  for (int i = 0; i < params->Count(); ++i) {
    TParam* param = params->Items(i);
    const std::string name = param->Name().bytes();
    if (name == "P_CDFILIAL") {
      param->SetAsString("0001");
    } else if (name == "P_DTVENDAINI") {
      param->SetAsDateTime(TDateTime::EncodeDate(2025, 1, 1));
    } else if (name == "P_DTVENDAFIN") {
      param->SetAsDateTime(TDateTime::EncodeDate(2026, 12, 31));
    } else {
      param->SetAsString(name.rfind("P_T", 0) == 0 ? "T" : "");
    }
  }
}

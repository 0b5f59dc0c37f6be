/*
 * Supplies the record counts that steer the drawing of a sample, either as one of three fixed
 * sizes or as a profile rescaled to another number of customers.
 */
#include "SizeProfile.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace sample {

SizeProfile ProfileOf(SampleSize size) {
  SizeProfile profile;
  // The period and the lines per sale are shared by all sizes: two full years, 730 days.
  profile.firstSaleDay = QDate(2025, 1, 1);
  profile.lastSaleDay = QDate(2026, 12, 31);
  profile.linesPerSaleMax = 4;
  switch (size) {
    case SampleSize::Tiny:
      profile.branches = 2;
      // Equal bounds fix the number, so the two branches have six stores in total.
      profile.storesPerBranchMin = profile.storesPerBranchMax = 3;
      profile.registersPerStoreMin = 2;
      profile.registersPerStoreMax = 3;
      profile.customers = 12;
      profile.otherBranchPercent = 25;
      profile.servicesPerBranch = 5;
      profile.consumerTypes = 5;
      profile.salesLines = 200;
      return profile;
    case SampleSize::Demo:
      profile.branches = 4;
      profile.storesPerBranchMin = 3;
      profile.storesPerBranchMax = 5;
      profile.registersPerStoreMin = 2;
      profile.registersPerStoreMax = 4;
      profile.customers = 300;
      profile.otherBranchPercent = 15;
      profile.servicesPerBranch = 10;
      profile.consumerTypes = 8;
      profile.salesLines = 20000;
      return profile;
    case SampleSize::Large:
      profile.branches = 10;
      profile.storesPerBranchMin = 8;
      profile.storesPerBranchMax = 12;
      profile.registersPerStoreMin = 3;
      profile.registersPerStoreMax = 6;
      profile.customers = 200000;
      profile.otherBranchPercent = 5;
      profile.servicesPerBranch = 20;
      profile.consumerTypes = 8;
      profile.salesLines = 1000000;
      return profile;
  }
  // Reached for a value outside the enumerators, since each case returns.
  throw std::invalid_argument("unknown sample size");
}

SizeProfile WithCustomers(SizeProfile profile, int customers) {
  if (customers < profile.branches || customers > kMostCustomers) {
    throw std::invalid_argument("A amostra tem de " + std::to_string(profile.branches) + " a " +
                                std::to_string(kMostCustomers) + " clientes.");
  }
  // Multiplied in 64 bits, because 1000000 lines times 10000000 customers does not fit an int.
  // Demo with 600 instead of 300 customers goes from 20000 to 40000 lines. The inner max prevents
  // a division by zero for a profile without customers.
  const std::int64_t lines =
      std::int64_t{profile.salesLines} * customers / std::max(profile.customers, 1);
  // Keeps at least one line when the division rounds down to zero.
  profile.salesLines = static_cast<int>(std::max<std::int64_t>(lines, 1));
  // Set after the scaling, which needs the old count.
  profile.customers = customers;
  return profile;
}

}  // namespace sample

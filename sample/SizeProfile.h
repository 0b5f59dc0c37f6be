#pragma once

#include <QDate>

#include "SampleDatabase.h"

namespace sample {

// How many records of each kind a sample size holds. Ranges are drawn per parent record.
struct SizeProfile {
  int branches = 0;
  int storesPerBranchMin = 0;
  int storesPerBranchMax = 0;
  int registersPerStoreMin = 0;  // at least 2: a store keeps one register open for sales
  int registersPerStoreMax = 0;
  int customers = 0;
  int otherBranchPercent = 0;  // chance that a customer also belongs to each further branch
  int servicesPerBranch = 0;
  int consumerTypes = 0;
  int salesLines = 0;  // exact number of ITVENDA rows
  int linesPerSaleMax = 0;
  QDate firstSaleDay;
  QDate lastSaleDay;
};

SizeProfile ProfileOf(SampleSize size);

// The most customers a sample holds: their codes are as wide as this count needs.
constexpr int kMostCustomers = 10000000;

// The profile with that many customers and the sales lines grown or shrunk with them, so that a
// customer buys as much as in the profile. Throws std::invalid_argument when the count is below
// the profile's branches or above kMostCustomers.
SizeProfile WithCustomers(SizeProfile profile, int customers);

}  // namespace sample

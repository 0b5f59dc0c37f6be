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

}  // namespace sample

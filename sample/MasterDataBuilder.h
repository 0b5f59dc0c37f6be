#pragma once

#include "MasterData.h"
#include "SizeProfile.h"

namespace sample {

class Random;

// Draws branches, stores, registers, services, consumer types and customers for the profile.
// Beside the random choices it makes sure that the variety the screen's lookups meet is present:
// registers closed for sales, branches and customers with and without consumer types of their
// own, customers of more than one branch, both person kinds.
MasterData BuildMasterData(const SizeProfile& profile, Random& random);

}  // namespace sample

#pragma once

#include <QSqlDatabase>

#include "MasterData.h"
#include "SizeProfile.h"

namespace sample {

class Random;

// Draws the sales (VENDA) and their lines (ITVENDA) over the profile's period and writes them:
// exactly profile.salesLines lines, on registers open for sales, to customers of the sale's
// branch, each register numbering its sales from 1 in date order.
void WriteSales(QSqlDatabase& db, const MasterData& data, const SizeProfile& profile,
                Random& random);

}  // namespace sample

#pragma once

#include <QSqlDatabase>

#include "MasterData.h"

namespace sample {

// Writes every table except the sales (VENDA, ITVENDA) into the created schema.
void WriteMasterData(QSqlDatabase& db, const MasterData& data);

}  // namespace sample

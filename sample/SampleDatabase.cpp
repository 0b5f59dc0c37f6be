#include "SampleDatabase.h"

#include <stdexcept>

#include "EngineSql.h"
#include "MasterDataBuilder.h"
#include "MasterDataWriter.h"
#include "Random.h"
#include "SalesWriter.h"
#include "Schema.h"
#include "SizeProfile.h"
#include "SqlSession.h"

namespace sample {

void MakeSample(QSqlDatabase& db, SampleSize size, unsigned seed) {
  if (!db.isOpen()) throw std::runtime_error("sample database: the connection is not open");
  const Engine engine = EngineOf(db);
  const SizeProfile profile = ProfileOf(size);
  Random random(seed);
  const MasterData data = BuildMasterData(profile, random);

  // One transaction: either the whole sample is there or nothing is. Indexes come after the data,
  // which loads faster.
  Transaction transaction(db);
  for (const Table& table : Tables()) Execute(db, CreateTableSql(engine, table));
  for (const QString& routine : RoutineSql(engine)) Execute(db, routine);
  WriteMasterData(db, data);
  WriteSales(db, data, profile, random);
  for (const Index& index : Indexes()) Execute(db, CreateIndexSql(engine, index));
  transaction.Commit();
}

}  // namespace sample

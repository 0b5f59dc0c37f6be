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
namespace {

void RequireOpen(const QSqlDatabase& db) {
  if (!db.isOpen()) throw std::runtime_error("sample database: the connection is not open");
}

void CreateDefinitions(QSqlDatabase& db, Engine engine) {
  for (const Table& table : Tables()) Execute(db, CreateTableSql(engine, table));
  for (const QString& routine : RoutineSql(engine)) Execute(db, routine);
}

void CreateIndexes(QSqlDatabase& db, Engine engine) {
  for (const Index& index : Indexes()) Execute(db, CreateIndexSql(engine, index));
}

}  // namespace

void MakeSample(QSqlDatabase& db, SampleSize size, unsigned seed) {
  MakeSample(db, ProfileOf(size), seed);
}

void MakeSample(QSqlDatabase& db, const SizeProfile& profile, unsigned seed) {
  RequireOpen(db);
  const Engine engine = EngineOf(db);
  Random random(seed);
  const MasterData data = BuildMasterData(profile, random);

  if (DefinitionsCommitBeforeUse(engine)) {
    Transaction definitions(db);
    CreateDefinitions(db, engine);
    definitions.Commit();
  }
  // One transaction: either the whole sample is there or nothing is. Indexes come after the data,
  // which loads faster.
  Transaction transaction(db);
  if (!DefinitionsCommitBeforeUse(engine)) CreateDefinitions(db, engine);
  WriteMasterData(db, data);
  WriteSales(db, data, profile, random);
  CreateIndexes(db, engine);
  transaction.Commit();
}

void MakeEmptySchema(QSqlDatabase& db) {
  RequireOpen(db);
  const Engine engine = EngineOf(db);
  Transaction transaction(db);
  CreateDefinitions(db, engine);
  CreateIndexes(db, engine);
  transaction.Commit();
}

void GrantReader(QSqlDatabase& db, const QString& account) {
  RequireOpen(db);
  const QStringList grants = ReaderGrantSql(EngineOf(db), account);
  Transaction transaction(db);
  for (const QString& grant : grants) Execute(db, grant);
  transaction.Commit();
}

}  // namespace sample

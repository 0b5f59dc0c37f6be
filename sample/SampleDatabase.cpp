/*
 * Creates the sample database on an open connection: definitions, rows, indexes, statistics and,
 * if asked for, a reader's rights. MakeSample runs these steps in that order, while
 * MakeEmptySchema and GrantReader run parts of them alone. The functions here leave the wording of
 * the SQL to EngineSql and mostly decide on order and transaction bounds.
 */
#include "SampleDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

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

void RunAll(QSqlDatabase& db, const QStringList& statements) {
  for (const QString& statement : statements) Execute(db, statement);
}

}  // namespace

void MakeSample(QSqlDatabase& db, SampleSize size, unsigned seed) {
  MakeSample(db, ProfileOf(size), seed);
}

void MakeSample(QSqlDatabase& db, const SizeProfile& profile, unsigned seed,
                const QString& reader) {
  RequireOpen(db);
  const Engine engine = EngineOf(db);
  // Built before anything is written, so that a refused reader name throws while the database is
  // still untouched. The statements themselves run last, in the transaction that holds the data.
  const QStringList grants = reader.isEmpty() ? QStringList() : ReaderGrantSql(engine, reader);
  // One generator serves the master data and then the sales, so seed and profile together settle
  // both. Swapping the two steps or drawing in between would change the sample.
  Random random(seed);
  const MasterData data = BuildMasterData(profile, random);

  if (DefinitionsCommitBeforeUse(engine)) {
    // The block ends this transaction's scope before the one for the data begins.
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
  // Run after the rows and indexes are in place, so that the statistics describe the filled
  // tables.
  RunAll(db, StatisticsSql(engine));
  RunAll(db, grants);
  transaction.Commit();
}

Privilege MissingPrivilege(QSqlDatabase& db, bool reader) {
  RequireOpen(db);
  if (EngineOf(db) != Engine::PostgreSql) return Privilege::None;
  QSqlQuery query(db);
  // The query looks up the connected role itself, so one row is expected; a missing row is treated
  // like a failed query.
  if (!query.exec(QStringLiteral("SELECT has_schema_privilege('public', 'CREATE'), rolsuper "
                                 "FROM pg_roles WHERE rolname = current_user")) ||
      !query.next()) {
    throw std::runtime_error("sample database: cannot ask the account's privileges: " +
                             query.lastError().text().toStdString());
  }
  // The schema right is tested first, so an account lacking both gets CreateInSchema, and
  // Superuser is reported only when that right is present.
  if (!query.value(0).toBool()) return Privilege::CreateInSchema;
  if (reader && !query.value(1).toBool()) return Privilege::Superuser;
  return Privilege::None;
}

void MakeEmptySchema(QSqlDatabase& db) {
  RequireOpen(db);
  const Engine engine = EngineOf(db);
  // No rows are inserted here, so tables, routines and indexes share one transaction on every
  // engine.
  Transaction transaction(db);
  CreateDefinitions(db, engine);
  CreateIndexes(db, engine);
  transaction.Commit();
}

void GrantReader(QSqlDatabase& db, const QString& account) {
  RequireOpen(db);
  // An invalid account name throws here, before a transaction is begun.
  const QStringList grants = ReaderGrantSql(EngineOf(db), account);
  Transaction transaction(db);
  RunAll(db, grants);
  transaction.Commit();
}

}  // namespace sample

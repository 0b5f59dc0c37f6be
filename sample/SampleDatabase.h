#pragma once

#include <QSqlDatabase>
#include <QString>

namespace sample {

struct SizeProfile;

// How much data the sample holds: Tiny for tests, Demo for a person trying the product, Large for
// benchmarks.
enum class SampleSize { Tiny, Demo, Large };

// Creates the schema and fills it deterministically for the seed. Throws std::runtime_error with a
// clear message on failure. On SQLite and PostgreSQL nothing is left behind on failure; Firebird
// uses new tables only once they are committed, so there a failure can leave the schema.
void MakeSample(QSqlDatabase& db, SampleSize size, unsigned seed);
// The same for a profile of its own (a size with another customer count, see WithCustomers).
void MakeSample(QSqlDatabase& db, const SizeProfile& profile, unsigned seed);

// Creates the schema without rows: the tables, the routines that the lookups need and the indexes.
void MakeEmptySchema(QSqlDatabase& db);

// Lets the account read the sample and nothing more (see ReaderGrantSql). Throws
// std::invalid_argument for a name that is not a plain name and on SQLite, std::runtime_error when
// the engine refuses.
void GrantReader(QSqlDatabase& db, const QString& account);

}  // namespace sample

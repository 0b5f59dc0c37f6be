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
// The same for a profile of its own (a size with another customer count, see WithCustomers), and
// with a reader, the account set up to read it (see GrantReader) in the same transaction. A reader
// that cannot be an account there is refused before anything is written.
void MakeSample(QSqlDatabase& db, const SizeProfile& profile, unsigned seed,
                const QString& reader = QString());

// What the account that makes the sample may have to hold beyond opening the database: the right
// to create tables in the schema public, and with a reader a superuser's: to create and set up
// accounts, and to take from PUBLIC the functions that end other sessions.
enum class Privilege { None, CreateInSchema, Superuser };
// The first of them that the connection's account lacks; None when it lacks none. Only
// PostgreSQL asks: a new SQLite or Firebird database belongs to the account that made it.
Privilege MissingPrivilege(QSqlDatabase& db, bool reader);

// Creates the schema without rows: the tables, the routines that the lookups need and the indexes.
void MakeEmptySchema(QSqlDatabase& db);

// Lets the account read the sample and nothing more (see ReaderGrantSql). Throws
// std::invalid_argument for a name that is not a plain name and on SQLite, std::runtime_error when
// the engine refuses.
void GrantReader(QSqlDatabase& db, const QString& account);

}  // namespace sample

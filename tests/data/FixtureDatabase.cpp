/*
 * Makes the sample's empty schema and then fills it, since the inserts need its tables.
 */
#include "FixtureDatabase.h"

#include "FixtureRows.h"
#include "sample/SampleDatabase.h"

std::string FixtureUrl(TTestEngine engine) {
  return MakeEngineDatabase(engine, "fixture", [](QSqlDatabase& db) {
    sample::MakeEmptySchema(db);
    WriteFixtureRows(db);
  });
}

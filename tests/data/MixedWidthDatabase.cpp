/*
 * Builds test databases in which each short code is the start of a longer one, so that a lookup by
 * prefix or by padded text shows up as a wrong result. A caller names an engine and a kind of code
 * column; the two give a database name and a callback that fills the new database. The callback
 * must create the schema before it writes the rows. Both kinds of column receive the same rows, so
 * a difference between their results comes from the column type.
 */
#include "MixedWidthDatabase.h"

#include <QDate>

#include "FixtureRows.h"
#include "sample/EngineSql.h"
#include "sample/SampleDatabase.h"
#include "sample/Schema.h"
#include "sample/SqlSession.h"

namespace {
// Gives a string value even for digits, so "0001" keeps its zeros and the code "1" stays distinct
// from the plain integer 1 used for sale and item numbers.
QVariant Text(const char* text) {
  return QString::fromLatin1(text);
}

// The sample's tables with every code column (CD...) of fixed length, and the routines.
void MakeFixedCodeSchema(QSqlDatabase& db) {
  const sample::Engine engine = sample::EngineOf(db);
  sample::Transaction transaction(db);
  // The table is taken by value, so the type changed below affects this copy alone.
  for (sample::Table table : sample::Tables()) {
    for (sample::Column& column : table.columns) {
      // The match is case-sensitive and covers the start of the name only. It must come before
      // CreateTableSql, which reads the column types.
      if (column.name.startsWith(QLatin1String("CD"))) column.type = sample::ColumnType::FixedText;
    }
    sample::Execute(db, sample::CreateTableSql(engine, table));
  }
  // The routines come after the whole table loop, since their text may refer to the tables.
  for (const QString& routine : sample::RoutineSql(engine)) sample::Execute(db, routine);
  transaction.Commit();
}

// Each code has sales of its own, so a filter that takes one code too many prints other totals.
std::vector<TFixtureTable> Rows() {
  const QDate day(2025, 3, 10);
  // Tables that define a code come before those that use it. In ITVENDA the last number is the
  // product of the two before it, as in 2.0 * 20.0 = 40.0. Store "1" sells 50 + 160 = 210 and
  // store "11" sells 90 + 610 = 700, so a filter on "1" that also took "11" would give 910.
  return {
      {"FILIAL", {{Text("0001"), Text("Centro")}}},
      {"LOJA",
       {{Text("0001"), Text("1"), Text("Loja Um")}, {Text("0001"), Text("11"), Text("Loja Onze")}}},
      {"CAIXA",
       {{Text("0001"), Text("1"), Text("1"), Text("Caixa Um"), 1},
        {Text("0001"), Text("11"), Text("11"), Text("Caixa Onze"), 1}}},
      {"TIPOCONS", {{Text("1"), Text("Varejo")}, {Text("11"), Text("Atacado")}}},
      {"TIPOCONSFILI", {{Text("0001"), Text("1")}}},
      {"SERVICO",
       {{Text("0001"), Text("1"), Text("Lavagem")}, {Text("0001"), Text("11"), Text("Secagem")}}},
      {"CLIENTE",
       {{Text("C1"), Text("12345678000195"), Text("Cliente Um"), Text("J")},
        {Text("C12"), Text("12345678909"), Text("Cliente Doze"), Text("F")},
        {Text("C123"), Text("98765432100"), Text("Cliente Cento e Vinte e Tres"), Text("F")}}},
      {"CLIENFILIAL",
       {{Text("0001"), Text("C1")}, {Text("0001"), Text("C12")}, {Text("0001"), Text("C123")}}},
      // C123 has no types of its own: the branch's are offered for it.
      {"TIPOCONSCLI",
       {{Text("C1"), Text("1"), Text("Varejo Um")},
        {Text("C12"), Text("11"), Text("Atacado Doze")}}},
      {"VENDA",
       {{Text("0001"), Text("1"), Text("1"), 1, day, Text("C1"), Text("1")},
        {Text("0001"), Text("11"), Text("11"), 2, day.addDays(1), Text("C12"), Text("11")},
        {Text("0001"), Text("1"), Text("1"), 3, day.addDays(2), Text("C123"), Text("1")},
        {Text("0001"), Text("11"), Text("11"), 4, day.addDays(3), Text("C12"), Text("1")}}},
      {"ITVENDA",
       {{Text("0001"), Text("1"), 1, 1, Text("1"), 1.0, 10.0, 10.0},
        {Text("0001"), Text("1"), 1, 2, Text("11"), 2.0, 20.0, 40.0},
        {Text("0001"), Text("11"), 2, 1, Text("11"), 3.0, 30.0, 90.0},
        {Text("0001"), Text("1"), 3, 1, Text("1"), 4.0, 40.0, 160.0},
        {Text("0001"), Text("11"), 4, 1, Text("1"), 5.0, 50.0, 250.0},
        {Text("0001"), Text("11"), 4, 2, Text("11"), 6.0, 60.0, 360.0}}},
  };
}
}  // namespace

std::string MixedWidthUrl(TTestEngine engine, TCodeColumns columns) {
  // The name becomes "mixed_char" or "mixed_varchar", which keeps the two kinds apart on the same
  // engine.
  return MakeEngineDatabase(engine, std::string("mixed_") + CodeColumnsName(columns),
                            [columns](QSqlDatabase& db) {
                              if (columns == TCodeColumns::Fixed) {
                                MakeFixedCodeSchema(db);
                              } else {
                                sample::MakeEmptySchema(db);
                              }
                              WriteRows(db, Rows());
                            });
}

// The result is part of the database name, so the two texts must stay different.
const char* CodeColumnsName(TCodeColumns columns) {
  return columns == TCodeColumns::Fixed ? "char" : "varchar";
}

/*
 * Holds the sample's tables and indexes as plain data, free of any engine's syntax. Small helpers
 * build the columns, MakeTables puts them together with the primary keys, and Tables and Indexes
 * hand out lists built once. The writers fetch their table through TableNamed, and SampleDatabase
 * walks both lists to create the schema.
 */
#include "Schema.h"

#include <stdexcept>

namespace sample {
namespace {

Column Text(const char* name, int length) {
  return {QString::fromLatin1(name), ColumnType::Text, length, 0};
}
Column Fixed(const char* name, int length) {
  return {QString::fromLatin1(name), ColumnType::FixedText, length, 0};
}
Column Integer(const char* name) {
  return {QString::fromLatin1(name), ColumnType::Integer, 0, 0};
}
Column Date(const char* name) {
  return {QString::fromLatin1(name), ColumnType::Date, 0, 0};
}
// The precision travels in the length member. It counts all digits, so 12 with scale 3 leaves nine
// digits before the decimal point.
Column Decimal(const char* name, int precision, int scale) {
  return {QString::fromLatin1(name), ColumnType::Decimal, precision, scale};
}

// Shared column shapes: a code has the same type in every table that holds it.
Column Filial() {
  return Text("CDFILIAL", 4);
}
Column Loja() {
  return Text("CDLOJA", 10);
}
Column Caixa() {
  return Text("CDCAIXA", 3);
}
Column Cliente() {
  return Text("CDCLIENTE", 21);
}
Column Servico() {
  return Text("CDSERVFILI", 5);
}
Column TipoCons() {
  return Text("CDTIPOCONS", 2);
}

// A table stands after the tables whose codes it carries, such as TIPOCONSCLI after CLIENTE and
// TIPOCONS. The key of CAIXA leaves out the store, so a register code must be unique in the whole
// branch; this is why ITVENDA can do without CDLOJA. The writers pass bare values without column
// names, so a column added or moved here needs the same change in their Add calls.
std::vector<Table> MakeTables() {
  return {
      {"FILIAL", {Filial(), Text("NMFILIAL", 30)}, {"CDFILIAL"}},
      {"LOJA", {Filial(), Loja(), Text("NMLOJA", 50)}, {"CDFILIAL", "CDLOJA"}},
      {"CAIXA",
       {Filial(), Loja(), Caixa(), Text("NMCAIXA", 30), Integer("IDCONFVENDA")},
       {"CDFILIAL", "CDCAIXA"}},
      {"TIPOCONS", {TipoCons(), Text("NMTIPOCONS", 40)}, {"CDTIPOCONS"}},
      {"TIPOCONSFILI", {Filial(), TipoCons()}, {"CDFILIAL", "CDTIPOCONS"}},
      {"SERVICO", {Filial(), Servico(), Text("NMSERVICO", 40)}, {"CDFILIAL", "CDSERVFILI"}},
      {"CLIENTE",
       {Cliente(), Text("NRINSJURCLIE", 20), Text("NMFANTCLIE", 50), Fixed("IDTPIJURCLIE", 1)},
       {"CDCLIENTE"}},
      {"CLIENFILIAL", {Filial(), Cliente()}, {"CDFILIAL", "CDCLIENTE"}},
      {"TIPOCONSCLI",
       {Cliente(), TipoCons(), Text("NMTIPOCONSCLI", 40)},
       {"CDCLIENTE", "CDTIPOCONS"}},
      {"VENDA",
       {Filial(), Loja(), Caixa(), Integer("NRVENDA"), Date("DTVENDA"), Cliente(), TipoCons()},
       {"CDFILIAL", "CDCAIXA", "NRVENDA"}},
      {"ITVENDA",
       {Filial(), Caixa(), Integer("NRVENDA"), Integer("NRSEQITEM"), Servico(),
        Decimal("QTITEM", 12, 3), Decimal("VRUNITITEM", 12, 2), Decimal("VRTOTITEM", 14, 2)},
       {"CDFILIAL", "CDCAIXA", "NRVENDA", "NRSEQITEM"}},
  };
}

}  // namespace

// Keeps the order of the columns member.
QStringList Table::ColumnNames() const {
  QStringList names;
  for (const Column& column : columns) names << column.name;
  return names;
}

const std::vector<Table>& Tables() {
  // Built on the first call and kept until the program ends, so references from here and from
  // TableNamed stay valid.
  static const std::vector<Table> kTables = MakeTables();
  return kTables;
}

const Table& TableNamed(const QString& name) {
  // Compares the exact name, including case; a linear search is enough for eleven tables.
  for (const Table& table : Tables()) {
    if (table.name == name) return table;
  }
  throw std::logic_error("sample schema has no table " + name.toStdString());
}

const std::vector<Index>& Indexes() {
  // An index can serve a search on its leading columns. The key of CLIENFILIAL starts with the
  // branch, so finding a customer's branches needs an index of its own, while LOJA needs none for
  // CDFILIAL, which leads its key. Likewise the first three key columns of ITVENDA already lead to
  // its sale.
  static const std::vector<Index> kIndexes = {
      {"IX_CAIXA_LOJA", "CAIXA", {"CDFILIAL", "CDLOJA"}},
      {"IX_TIPOCONSFILI_TIPO", "TIPOCONSFILI", {"CDTIPOCONS"}},
      {"IX_CLIENFILIAL_CLIENTE", "CLIENFILIAL", {"CDCLIENTE"}},
      // Every column of a customer that the customer pick list shows: its lookup of each customer
      // of a branch reads this index alone, not the table as well.
      {"IX_CLIENTE_LISTA", "CLIENTE", {"CDCLIENTE", "NRINSJURCLIE", "NMFANTCLIE", "IDTPIJURCLIE"}},
      {"IX_TIPOCONSCLI_TIPO", "TIPOCONSCLI", {"CDTIPOCONS"}},
      {"IX_VENDA_LOJA", "VENDA", {"CDFILIAL", "CDLOJA"}},
      {"IX_VENDA_CLIENTE", "VENDA", {"CDCLIENTE"}},
      {"IX_VENDA_TIPOCONS", "VENDA", {"CDTIPOCONS"}},
      {"IX_VENDA_DTVENDA", "VENDA", {"DTVENDA"}},
      {"IX_ITVENDA_SERVICO", "ITVENDA", {"CDFILIAL", "CDSERVFILI"}},
  };
  return kIndexes;
}

}  // namespace sample

/*
 * Holds the fixture rows as a table of literals and inserts them through one generic writer.
 * WriteFixtureRows passes the literals to WriteRows, which prepares one positional INSERT per
 * table and runs it for each row, all inside a single transaction. A failure therefore leaves none
 * of the rows behind.
 */
#include "FixtureRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace {
// Codes stay strings, so 0001 keeps its zeros, and the escaped bytes are decoded as UTF-8:
// Tr\xC3\xAAs becomes a name of four letters.
QVariant Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Rows refer to each other by code: the CAIXA row 0001, 01, 001 belongs to the LOJA row 0001, 01
// and the FILIAL row 0001. FILIAL 0010 has no LOJA row on purpose, and code 01 occurs under both
// 0001 and 0002. Keep such cases when adding rows.
std::vector<TFixtureTable> Tables() {
  return {
      {"FILIAL",
       {{Text("0001"), Text("Centro")},
        {Text("0002"), Text("Norte")},
        {Text("0010"), Text("Sul")}}},
      {"LOJA",
       {{Text("0001"), Text("01"), Text("Loja Um")},
        {Text("0001"), Text("02"), Text("Loja Dois")},
        {Text("0001"), Text("10"), Text("Loja Dez")},
        {Text("0002"), Text("01"), Text("Loja Norte")}}},
      {"CAIXA",
       {{Text("0001"), Text("01"), Text("001"), Text("Caixa Um"), 1},
        {Text("0001"), Text("01"), Text("002"), Text("Caixa Fechado"), 0},
        {Text("0001"), Text("02"), Text("003"), Text("Caixa Tr\xC3\xAAs"), 1},
        {Text("0001"), Text("10"), Text("004"), Text("Caixa Quatro"), 1},
        {Text("0002"), Text("01"), Text("001"), Text("Caixa Norte"), 1}}},
      {"TIPOCONS",
       {{Text("01"), Text("Varejo")},
        {Text("02"), Text("Atacado")},
        {Text("03"), Text("Funcion\xC3\xA1rio")}}},
      {"TIPOCONSFILI",
       {{Text("0001"), Text("01")}, {Text("0001"), Text("03")}, {Text("0002"), Text("02")}}},
      {"SERVICO",
       {{Text("0001"), Text("00001"), Text("Lavagem")},
        {Text("0001"), Text("00002"), Text("Secagem")},
        {Text("0002"), Text("00001"), Text("Lavagem Norte")}}},
      {"CLIENTE",
       {{Text("000001"), Text("12345678000195"), Text("Padaria Alfa"), Text("J")},
        {Text("000002"), Text("12345678909"), Text("Maria Jos\xC3\xA9"), Text("F")},
        {Text("000010"), Text("123"), Text("Curto"), Text("J")},
        {Text("000100"), Text("98765432100"), Text("Sem Tipo"), Text("X")}}},
      {"CLIENFILIAL",
       {{Text("0001"), Text("000001")},
        {Text("0001"), Text("000010")},
        {Text("0001"), Text("000100")},
        {Text("0002"), Text("000001")},
        {Text("0002"), Text("000002")}}},
      {"TIPOCONSCLI",
       {{Text("000001"), Text("01"), Text("Varejo Alfa")},
        {Text("000001"), Text("02"), Text("Atacado Alfa")},
        {Text("000010"), Text("03"), Text("Funcion\xC3\xA1rio Curto")}}},
  };
}
}  // namespace

void WriteFixtureRows(QSqlDatabase& db) {
  WriteRows(db, Tables());
}

void WriteRows(QSqlDatabase& db, const std::vector<TFixtureTable>& tables) {
  if (!db.transaction()) throw std::runtime_error(db.lastError().text().toStdString());
  for (const TFixtureTable& table : tables) {
    QStringList marks;
    // The first row sets the number of placeholders, so a table needs at least one row and all its
    // rows the same width. LOJA, with three values, gives INSERT INTO LOJA VALUES (?,?,?).
    for (std::size_t i = 0; i < table.rows.front().size(); ++i) marks << QStringLiteral("?");
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table.name, marks.join(',')));
    for (const auto& row : table.rows) {
      // Positions start again from the first placeholder after each exec, so the prepared
      // statement serves the next row.
      for (const QVariant& value : row) insert.addBindValue(value);
      if (!insert.exec()) {
        // Undoes the rows of the earlier tables as well, not only those of this one.
        db.rollback();
        throw std::runtime_error(std::string("fixture ") + table.name + ": " +
                                 insert.lastError().text().toStdString());
      }
    }
  }
  if (!db.commit()) throw std::runtime_error(db.lastError().text().toStdString());
}

// A report's condition on a list of customers picked one by one, as the screen writes it
// (",A,B,C," searched for ",CODE," on every sale of the branch), on the large sample: the host's
// INSTR on SQLite against the engine's own, each on its own connection to the same file, in turns
// (A B A B), with medians and quartiles: on a list of a few hundred customers, and on the branch's
// whole list of customers.
//
// Usage: list_search_benchmark [CODES [ROUNDS]] (500 and 3 by default).
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "LargeSample.h"
#include "RawSqlite.h"
#include "db/SqliteTextSearch.h"

namespace {
const char* const kBranch = "0001";
const std::string kCondition =
    "SELECT COUNT(*) FROM VENDA V WHERE V.CDFILIAL = ?1 AND "
    "INSTR(',' || ?2 || ',', ',' || RTRIM(V.CDCLIENTE) || ',') <> 0";

// The branch's first customers with sales, as many as asked (all of them for 0), joined by commas.
std::string CustomerList(const TRawSqlite& db, int count) {
  std::vector<TRawSqlite::TValue> codes;
  db.Run("SELECT DISTINCT RTRIM(CDCLIENTE) FROM VENDA WHERE CDFILIAL = ?1 ORDER BY 1" +
             (count ? " LIMIT " + std::to_string(count) : std::string()),
         {kBranch}, codes);
  std::string list;
  for (const TRawSqlite::TValue& code : codes) {
    list += (list.empty() ? "" : ",") + std::get<std::string>(code);
  }
  return list;
}

double Count(const TRawSqlite& db, const std::string& list) {
  std::vector<TRawSqlite::TValue> values;
  db.Run(kCondition, {kBranch, list}, values);
  return std::get<double>(values.at(0));
}

// Times both sides on the list, in turns, and prints them; false when they count different sales.
bool Compare(const TRawSqlite& host, const TRawSqlite& engine, const std::string& list,
             int rounds) {
  const double sales = Count(host, list);
  if (sales != Count(engine, list)) {
    std::fprintf(stderr, "the two INSTR count different sales\n");
    return false;
  }
  std::printf("branch %s, %zu characters listed, %.0f sales found\n", kBranch, list.size(), sales);
  TimeCallsInTurn(
      "host's INSTR", [&] { Count(host, list); }, "engine's INSTR", [&] { Count(engine, list); },
      rounds, 1)
      .Print("  the condition on every sale of the branch");
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int codes = argc > 1 ? std::atoi(argv[1]) : 500;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::string file = LargeSample();
  const TRawSqlite host(file), engine(file);
  AddSqliteTextSearch(host.Handle());
  std::printf("%d customers listed:\n", codes);
  if (!Compare(host, engine, CustomerList(host, codes), rounds)) return 1;
  std::printf("every customer of the branch listed:\n");
  return Compare(host, engine, CustomerList(host, 0), rounds) ? 0 : 1;
}

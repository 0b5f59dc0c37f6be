/*
 * Draws the sales over the registers open for sales and writes them with their lines. The sales
 * are first drawn completely in memory as positions in the master data, then sorted by register
 * and day, and numbered while they are written. Quantities and prices are drawn during that
 * writing, from the same Random, so a change to the sort order also changes which amounts a sale
 * gets for a given seed.
 */
#include "SalesWriter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "BatchInserter.h"
#include "Random.h"
#include "Schema.h"

namespace sample {
namespace {

// Both members are positions: branch in data.branches, cashRegister in that branch's registers.
struct SaleSlot {  // a register open for sales
  int branch = 0;
  int cashRegister = 0;
};

struct Sale {
  int slot = 0;  // index into the open registers
  int day = 0;   // days after the first sale day
  // Customer and type are positions in data.customers and data.consumerTypes; they become codes
  // when the row is written.
  int customer = 0;
  int type = 0;
  int lines = 0;
};

std::vector<SaleSlot> OpenRegisters(const MasterData& data) {
  std::vector<SaleSlot> found;
  for (std::size_t b = 0; b < data.branches.size(); ++b) {
    const Branch& branch = data.branches[b];
    for (std::size_t r = 0; r < branch.registers.size(); ++r) {
      if (branch.registers[r].openForSales == 1) {
        found.push_back({static_cast<int>(b), static_cast<int>(r)});
      }
    }
  }
  return found;
}

// A day of the period; Sundays are less busy.
int DrawDay(const std::vector<bool>& sundays, Random& random) {
  for (;;) {
    // A Sunday is kept in 30 of 100 cases, otherwise a whole new day is drawn, so a Sunday gets
    // about three tenths of the sales of another day. An empty period makes Index throw.
    const int day = static_cast<int>(random.Index(sundays.size()));
    if (!sundays[static_cast<std::size_t>(day)] || random.Chance(30)) return day;
  }
}

// The sale's consumer type: one of the customer's own, else one of the branch's, else any.
int DrawType(const MasterData& data, const Branch& branch, const Customer& customer,
             Random& random) {
  // An own type also has a name of its own, so its position is taken from the type member; the
  // branch's list holds plain positions.
  if (!customer.ownTypes.empty()) return random.Pick(customer.ownTypes).type;
  if (!branch.consumerTypes.empty()) return random.Pick(branch.consumerTypes);
  return static_cast<int>(random.Index(data.consumerTypes.size()));
}

std::vector<Sale> DrawSales(const MasterData& data, const SizeProfile& profile,
                            const std::vector<SaleSlot>& openRegisters,
                            const std::vector<bool>& sundays, Random& random) {
  std::vector<Sale> sales;
  int lines = 0;
  while (lines < profile.salesLines) {
    Sale sale;
    sale.slot = static_cast<int>(random.Index(openRegisters.size()));
    const Branch& branch = data.branches[static_cast<std::size_t>(openRegisters[sale.slot].branch)];
    sale.day = DrawDay(sundays, random);
    // Picking from the branch's own customers ties the sale to a customer registered there. A
    // branch without customers makes Pick throw.
    sale.customer = random.Pick(branch.customers);
    sale.type =
        DrawType(data, branch, data.customers[static_cast<std::size_t>(sale.customer)], random);
    // The cap makes the total end exactly at the profile's count: with 198 of 200 lines drawn, a
    // sale drawn with 4 lines is cut to 2.
    sale.lines = std::min(random.Between(1, profile.linesPerSaleMax), profile.salesLines - lines);
    lines += sale.lines;
    sales.push_back(sale);
  }
  // Register by register in date order, so that sale numbers follow the dates. A stable sort
  // keeps equal keys in drawing order, which makes the result the same with every library.
  std::stable_sort(sales.begin(), sales.end(), [](const Sale& a, const Sale& b) {
    // Slot first, so that the sales of one register lie next to each other; the numbering in
    // WriteSales depends on it.
    return a.slot != b.slot ? a.slot < b.slot : a.day < b.day;
  });
  return sales;
}

void WriteLines(BatchInserter& itVenda, const QVariant& branchCode, const QVariant& registerCode,
                int number, const Sale& sale, const Branch& branch, Random& random) {
  // seq starts at 1 for each sale and completes the key of ITVENDA.
  for (int seq = 1; seq <= sale.lines; ++seq) {
    const Service& service = random.Pick(branch.services);
    // Quantities in thousandths, prices in cents: integer arithmetic, exact totals.
    const std::int64_t quantity =
        random.Chance(70) ? random.Between(1, 3) * 1000 : random.Between(500, 20000);
    // The price varies from 90 to 110 percent of the service's price, and the division drops the
    // fraction: 1999 cents at 95 percent give 1899.
    const std::int64_t price = std::int64_t{service.priceCents} * random.Between(90, 110) / 100;
    // Thousandths times cents are divided by 1000 to get back to cents, and the added 500 rounds
    // halves up: 1500 * 1899 is 2848500, which gives 2849 cents.
    const std::int64_t total = (quantity * price + 500) / 1000;
    itVenda.Add({branchCode, registerCode, number, seq, service.code,
                 static_cast<double>(quantity) / 1000.0, static_cast<double>(price) / 100.0,
                 static_cast<double>(total) / 100.0});
  }
}

}  // namespace

void WriteSales(QSqlDatabase& db, const MasterData& data, const SizeProfile& profile,
                Random& random) {
  const std::vector<SaleSlot> openRegisters = OpenRegisters(data);
  // Checked here so that the cause is named; otherwise the first slot draw would fail with a bad
  // count.
  if (openRegisters.empty()) throw std::logic_error("sample data: no register open for sales");
  std::vector<bool> sundays;
  std::vector<QVariant> days;
  // Both end days are included. The two vectors run in parallel: position 0 is the first sale day
  // in both, and Sale::day indexes either.
  for (QDate day = profile.firstSaleDay; day <= profile.lastSaleDay; day = day.addDays(1)) {
    sundays.push_back(day.dayOfWeek() == Qt::Sunday);
    days.emplace_back(day);
  }

  const std::vector<Sale> sales = DrawSales(data, profile, openRegisters, sundays, random);

  BatchInserter venda(db, TableNamed(QStringLiteral("VENDA")));
  BatchInserter itVenda(db, TableNamed(QStringLiteral("ITVENDA")));
  int previousSlot = -1;
  int number = 0;
  for (const Sale& sale : sales) {
    // Counts on within a register and restarts at 1 when the slot changes: slots 0, 0, 3 give
    // numbers 1, 2, 1. The initial -1 matches no slot, so the first sale also gets 1.
    number = sale.slot == previousSlot ? number + 1 : 1;
    previousSlot = sale.slot;
    const SaleSlot& slot = openRegisters[static_cast<std::size_t>(sale.slot)];
    const Branch& branch = data.branches[static_cast<std::size_t>(slot.branch)];
    const Register& cashRegister = branch.registers[static_cast<std::size_t>(slot.cashRegister)];
    const QVariant branchCode(branch.code);
    const QVariant registerCode(cashRegister.code);
    venda.Add({branchCode, branch.stores[static_cast<std::size_t>(cashRegister.store)].code,
               registerCode, number, days[static_cast<std::size_t>(sale.day)],
               data.customers[static_cast<std::size_t>(sale.customer)].code,
               data.consumerTypes[static_cast<std::size_t>(sale.type)].code});
    // The lines repeat the sale's branch code, register code and number, which together are the
    // key of VENDA.
    WriteLines(itVenda, branchCode, registerCode, number, sale, branch, random);
  }
  venda.Finish();
  itVenda.Finish();
}

}  // namespace sample

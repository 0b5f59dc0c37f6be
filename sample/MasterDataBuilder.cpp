/*
 * Makes the sample's consumer types, branches and customers in memory from a size profile and a
 * random source. BuildMasterData checks the profile first, because the later steps index the name
 * lists by its numbers. Customers come last, since they refer to branches and consumer types by
 * index. Some records are fixed rather than drawn, so that special cases, such as a customer
 * without consumer types, occur whatever the draws give. All steps share one random source, so a
 * draw added, removed or moved shifts what the later steps receive.
 */
#include "MasterDataBuilder.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "Codes.h"
#include "Documents.h"
#include "Names.h"
#include "Random.h"
#include "Words.h"

namespace sample {
namespace {

constexpr int kBranchCodeWidth = 4;
constexpr int kStoreCodeWidth = 2;
// Registers are numbered through the whole branch, so three digits limit all its stores together
// to 999; ZeroPadded throws beyond that.
constexpr int kRegisterCodeWidth = 3;
constexpr int kServiceCodeWidth = 5;
constexpr int kConsumerTypeCodeWidth = 2;

// Draws count distinct indexes of [0, total), in ascending order.
std::vector<int> Subset(int total, int count, Random& random) {
  std::vector<int> all(static_cast<std::size_t>(total));
  std::iota(all.begin(), all.end(), 0);
  random.Shuffle(all);
  // Keeping the front of a shuffled list rules out duplicates. count must not exceed total, or
  // resize would fill up with zeros and repeat index 0.
  all.resize(static_cast<std::size_t>(count));
  std::sort(all.begin(), all.end());
  return all;
}

void Require(bool condition, const char* what) {
  if (!condition) throw std::logic_error(std::string("sample size profile: ") + what);
}

// The upper limits taken from the name lists matter most: the code below reads these lists by
// position without another check.
void CheckProfile(const SizeProfile& profile) {
  Require(profile.branches >= 1 && profile.branches <= CityNames().size(), "branches");
  Require(profile.storesPerBranchMin >= 1 &&
              profile.storesPerBranchMin <= profile.storesPerBranchMax &&
              profile.storesPerBranchMax <= StorePlaces().size(),
          "stores per branch");
  // Two are needed because AddStoresAndRegisters may close the last register of a branch, and the
  // store must keep its first one open.
  Require(profile.registersPerStoreMin >= 2 &&
              profile.registersPerStoreMin <= profile.registersPerStoreMax,
          "registers per store");
  // With fewer customers than branches, the turn index % branchCount in MakeCustomer would not
  // reach every branch.
  Require(profile.customers >= profile.branches && profile.customers <= kMostCustomers,
          "customers");
  Require(profile.servicesPerBranch >= 1 && profile.servicesPerBranch <= ServiceNames().size(),
          "services per branch");
  Require(profile.consumerTypes >= 1 && profile.consumerTypes <= ConsumerTypeNames().size(),
          "consumer types");
}

std::vector<ConsumerType> MakeConsumerTypes(const SizeProfile& profile) {
  std::vector<ConsumerType> types;
  types.reserve(static_cast<std::size_t>(profile.consumerTypes));
  for (int i = 0; i < profile.consumerTypes; ++i) {
    types.push_back({ZeroPadded(i + 1, kConsumerTypeCodeWidth), ConsumerTypeNames()[i]});
  }
  return types;
}

void AddStoresAndRegisters(Branch& branch, const SizeProfile& profile, Random& random) {
  // Works on a shuffled copy and takes places from its front, so a branch uses no entry of the
  // list twice.
  QStringList places = StorePlaces();
  random.Shuffle(places);
  const int stores = random.Between(profile.storesPerBranchMin, profile.storesPerBranchMax);
  for (int s = 0; s < stores; ++s) {
    branch.stores.push_back({ZeroPadded(s + 1, kStoreCodeWidth), StoreName(places[s])});
    const int registers =
        random.Between(profile.registersPerStoreMin, profile.registersPerStoreMax);
    for (int r = 0; r < registers; ++r) {
      Register cashRegister;
      // The code counts through the branch while the name starts again in each store: after a
      // first store with 3 registers, the second store's first register has code 004 but is named
      // with number 1.
      cashRegister.code =
          ZeroPadded(static_cast<int>(branch.registers.size()) + 1, kRegisterCodeWidth);
      cashRegister.name = RegisterName(r + 1);
      cashRegister.store = s;
      // The first register of a store is always open for sales.
      cashRegister.openForSales = (r == 0 || !random.Chance(15)) ? 1 : 0;
      branch.registers.push_back(cashRegister);
    }
  }
  // When the draws left every register open, the last one is closed, so that each branch has
  // registers of both kinds.
  const bool anyClosed = std::any_of(branch.registers.begin(), branch.registers.end(),
                                     [](const Register& r) { return r.openForSales == 0; });
  // The last register is never its store's first, so its store keeps an open one.
  if (!anyClosed) branch.registers.back().openForSales = 0;
}

void AddServices(Branch& branch, const SizeProfile& profile, const std::vector<int>& listPrices,
                 Random& random) {
  const int catalog = static_cast<int>(listPrices.size());
  for (int index : Subset(catalog, profile.servicesPerBranch, random)) {
    // Multiplying before dividing keeps the percentage in whole numbers. List prices are multiples
    // of 100 cents, so nothing is lost: 5000 at 87 percent gives 4350.
    const int price = listPrices[static_cast<std::size_t>(index)] * random.Between(85, 115) / 100;
    // The code comes from the place in the catalog, not in the branch, so a service has the same
    // code in every branch that offers it.
    branch.services.push_back(
        {ZeroPadded(index + 1, kServiceCodeWidth), ServiceNames()[index], price});
  }
}

std::vector<Branch> MakeBranches(const SizeProfile& profile, int typeCount, Random& random) {
  QStringList cities = CityNames();
  random.Shuffle(cities);
  // A list price per service of the catalog; each branch varies it.
  std::vector<int> listPrices(static_cast<std::size_t>(ServiceNames().size()));
  // Drawn once for all branches, so that the prices of one service stay close to each other across
  // the sample.
  for (int& price : listPrices) price = random.Between(20, 400) * 100;

  std::vector<Branch> branches;
  for (int b = 0; b < profile.branches; ++b) {
    Branch branch;
    branch.code = ZeroPadded(b + 1, kBranchCodeWidth);
    branch.name = BranchName(cities[b]);
    AddStoresAndRegisters(branch, profile, random);
    AddServices(branch, profile, listPrices, random);
    // The first branch has consumer types of its own, the last (when there are two or more) none.
    const bool last = b == profile.branches - 1 && profile.branches > 1;
    const bool hasTypes = b == 0 || (!last && random.Chance(50));
    if (hasTypes) {
      // The limit by typeCount keeps Subset from being asked for more than there are: with two
      // types, at most 2 are drawn.
      branch.consumerTypes = Subset(typeCount, random.Between(1, std::min(3, typeCount)), random);
    }
    branches.push_back(std::move(branch));
  }
  return branches;
}

Customer MakeCustomer(int index, const MasterData& data, const SizeProfile& profile,
                      std::uint64_t legalOffset, std::uint64_t naturalOffset, Random& random) {
  Customer customer;
  customer.code = ZeroPadded(index + 1, CustomerCodeWidth(profile.customers));
  // The first customer is a legal person, the second a natural person.
  const bool legal = index == 0 || (index != 1 && random.Chance(40));
  customer.kind = legal ? QChar(u'J') : QChar(u'F');
  // Affine maps with multipliers prime to 10 are one-to-one on the number range, so no two
  // customers share a document number.
  const auto n = static_cast<std::uint64_t>(index);
  customer.document = legal ? LegalPersonNumber(n * 7368787u + legalOffset)
                            : NaturalPersonNumber(n * 387420489u + naturalOffset);
  customer.name = legal ? CompanyName(random) : PersonName(random);

  // Every branch gets customers in turn; the first customer belongs to every branch.
  const int branchCount = static_cast<int>(data.branches.size());
  for (int b = 0; b < branchCount; ++b) {
    // With 4 branches, customer index 6 surely belongs to branch index 2 (6 % 4) and to the others
    // only by chance. b rises, which gives the ascending order that Customer::branches promises.
    if (index == 0 || b == index % branchCount || random.Chance(profile.otherBranchPercent)) {
      customer.branches.push_back(b);
    }
  }

  // The first customer has consumer types of its own, the second none.
  const int typeCount = static_cast<int>(data.consumerTypes.size());
  // The first two customers are settled without a draw, as the conditions before Chance already
  // decide.
  const bool hasTypes = index == 0 || (index != 1 && random.Chance(35));
  if (hasTypes) {
    for (int type : Subset(typeCount, random.Between(1, std::min(2, typeCount)), random)) {
      customer.ownTypes.push_back(
          {type,
           CustomerTypeName(data.consumerTypes[static_cast<std::size_t>(type)].name, random)});
    }
  }
  return customer;
}

}  // namespace

MasterData BuildMasterData(const SizeProfile& profile, Random& random) {
  CheckProfile(profile);
  MasterData data;
  data.consumerTypes = MakeConsumerTypes(profile);
  data.branches = MakeBranches(profile, profile.consumerTypes, random);

  // Drawn once and shared by all customers: with an offset for each customer, two of them could
  // land on the same number.
  const std::uint64_t legalOffset = random.Next();
  const std::uint64_t naturalOffset = random.Next();
  data.customers.reserve(static_cast<std::size_t>(profile.customers));
  for (int i = 0; i < profile.customers; ++i) {
    // data is read while its customers are still being added; MakeCustomer uses only the branches
    // and consumer types, which are complete by now.
    data.customers.push_back(MakeCustomer(i, data, profile, legalOffset, naturalOffset, random));
    // Fills the opposite direction of Customer::branches. Customers come in rising order and name
    // a branch once, so each branch's list is ascending and without duplicates. Both directions
    // must be kept in step when either changes.
    for (int b : data.customers.back().branches) {
      data.branches[static_cast<std::size_t>(b)].customers.push_back(i);
    }
  }
  return data;
}

}  // namespace sample

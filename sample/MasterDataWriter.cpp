/*
 * Turns the master data held in memory into table rows, with one BatchInserter for each table.
 * Records in memory point to one another by position in a vector, and the writers swap such a
 * position for the record's code, which is what the tables hold. WriteMasterData starts with the
 * consumer types, because branch and customer rows both carry their codes, and leaves the
 * customers to last, because CLIENFILIAL also carries branch codes.
 */
#include "MasterDataWriter.h"

#include "BatchInserter.h"
#include "Schema.h"

namespace sample {
namespace {

void WriteBranches(QSqlDatabase& db, const MasterData& data) {
  BatchInserter filial(db, TableNamed(QStringLiteral("FILIAL")));
  BatchInserter loja(db, TableNamed(QStringLiteral("LOJA")));
  BatchInserter caixa(db, TableNamed(QStringLiteral("CAIXA")));
  BatchInserter tipoConsFili(db, TableNamed(QStringLiteral("TIPOCONSFILI")));
  BatchInserter servico(db, TableNamed(QStringLiteral("SERVICO")));
  for (const Branch& branch : data.branches) {
    filial.Add({branch.code, branch.name});
    for (const Store& store : branch.stores) loja.Add({branch.code, store.code, store.name});
    for (const Register& r : branch.registers) {
      // r.store is a position in this branch's own stores, not in a list across branches, so it
      // must be resolved against the same branch.
      const Store& store = branch.stores[static_cast<std::size_t>(r.store)];
      caixa.Add({branch.code, store.code, r.code, r.name, r.openForSales});
    }
    for (int type : branch.consumerTypes) {
      tipoConsFili.Add({branch.code, data.consumerTypes[static_cast<std::size_t>(type)].code});
    }
    for (const Service& service : branch.services) {
      servico.Add({branch.code, service.code, service.name});
    }
  }
  filial.Finish();
  loja.Finish();
  caixa.Finish();
  tipoConsFili.Finish();
  servico.Finish();
}

void WriteConsumerTypes(QSqlDatabase& db, const MasterData& data) {
  BatchInserter tipoCons(db, TableNamed(QStringLiteral("TIPOCONS")));
  for (const ConsumerType& type : data.consumerTypes) tipoCons.Add({type.code, type.name});
  tipoCons.Finish();
}

void WriteCustomers(QSqlDatabase& db, const MasterData& data) {
  BatchInserter cliente(db, TableNamed(QStringLiteral("CLIENTE")));
  BatchInserter clienFilial(db, TableNamed(QStringLiteral("CLIENFILIAL")));
  BatchInserter tipoConsCli(db, TableNamed(QStringLiteral("TIPOCONSCLI")));
  for (const Customer& customer : data.customers) {
    cliente.Add({customer.code, customer.document, customer.name, QString(customer.kind)});
    // The key of CLIENFILIAL is branch and customer, so a branch listed twice for one customer
    // would break it.
    for (int b : customer.branches) {
      clienFilial.Add({data.branches[static_cast<std::size_t>(b)].code, customer.code});
    }
    for (const CustomerType& own : customer.ownTypes) {
      tipoConsCli.Add(
          {customer.code, data.consumerTypes[static_cast<std::size_t>(own.type)].code, own.name});
    }
  }
  // CLIENTE is finished before the two tables whose rows carry its codes.
  cliente.Finish();
  clienFilial.Finish();
  tipoConsCli.Finish();
}

}  // namespace

void WriteMasterData(QSqlDatabase& db, const MasterData& data) {
  WriteConsumerTypes(db, data);
  WriteBranches(db, data);
  WriteCustomers(db, data);
}

}  // namespace sample

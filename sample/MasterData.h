#pragma once

#include <QString>

#include <vector>

namespace sample {

// The sample's records other than sales, in memory, before they are written. Indexes refer to the
// vectors of MasterData and of the record's own branch.

struct Store {
  QString code;  // CDLOJA
  QString name;
};

struct Register {
  QString code;  // CDCAIXA, unique within the branch
  QString name;
  int store = 0;         // index into Branch::stores
  int openForSales = 1;  // IDCONFVENDA: 1 or 0
};

struct Service {
  QString code;  // CDSERVFILI
  QString name;
  int priceCents = 0;  // the branch's list price
};

struct Branch {
  QString code;  // CDFILIAL
  QString name;
  std::vector<Store> stores;
  std::vector<Register> registers;
  std::vector<Service> services;
  std::vector<int> consumerTypes;  // TIPOCONSFILI: indexes into MasterData::consumerTypes
  std::vector<int> customers;      // CLIENFILIAL: indexes into MasterData::customers
};

struct ConsumerType {
  QString code;  // CDTIPOCONS
  QString name;
};

struct CustomerType {  // TIPOCONSCLI
  int type = 0;        // index into MasterData::consumerTypes
  QString name;
};

struct Customer {
  QString code;               // CDCLIENTE
  QString document;           // NRINSJURCLIE
  QString name;               // NMFANTCLIE
  QChar kind;                 // IDTPIJURCLIE: 'J' legal person, 'F' natural person
  std::vector<int> branches;  // indexes into MasterData::branches, ascending
  std::vector<CustomerType> ownTypes;
};

struct MasterData {
  std::vector<Branch> branches;
  std::vector<ConsumerType> consumerTypes;
  std::vector<Customer> customers;
};

}  // namespace sample

/*
 * Holds two connections, one for Firebird and one for the other engines, and tells callers which
 * is open. Connect opens the one that the location's engine needs; ActiveConnection and Dialect go
 * by what is connected then, not by a stored choice.
 */
#include "lib/DataModule.h"

#include "vcl/Reader.h"
#include "vcl/TypeInfo.h"

TdtmDBGeral* dtmDBGeral = nullptr;

const TMetaClass& TdtmDBGeral::StaticClass() {
  static const TMetaClass meta("TdtmDBGeral", &TComponent::StaticClass(), nullptr, nullptr);
  return meta;
}

TdtmDBGeral::TdtmDBGeral(TComponent* owner)
    : TComponent(owner),
      adcGeral(new TADOConnection(this)),
      dtbGeral(new TIBDatabase(this)),
      ibtGeral(new TIBTransaction(this)) {
  SetName("dtmDBGeral");
  adcGeral->SetName("adcGeral");
  dtbGeral->SetName("dtbGeral");
  ibtGeral->SetName("ibtGeral");
  ibtGeral->SetDefaultDatabase(dtbGeral);
  RegisterGlobalComponent(this);
  dtmDBGeral = this;
}

TdtmDBGeral::~TdtmDBGeral() {
  UnregisterGlobalComponent(this);
  // Another module created later may have taken the pointer; it is then left alone.
  if (dtmDBGeral == this) dtmDBGeral = nullptr;
}

void TdtmDBGeral::Connect(const TDbLocation& location, const std::string& password) {
  // Both are closed, whichever engine comes next: a Firebird connection left open would hide the
  // new one, since ActiveConnection asks it first.
  adcGeral->Close();
  dtbGeral->Close();
  if (location.engine == TDbEngine::Firebird) {
    dtbGeral->Open(location, password);
  } else {
    adcGeral->Open(location, password);
  }
}

TCustomConnection* TdtmDBGeral::ActiveConnection() const {
  if (dtbGeral->Connected()) return dtbGeral;
  if (adcGeral->Connected()) return adcGeral;
  return nullptr;
}

TSqlDialect TdtmDBGeral::Dialect() const {
  // A forced dialect wins even when nothing is connected.
  if (dialectForced_) return forcedDialect_;
  const TCustomConnection* c = ActiveConnection();
  if (!c) return TSqlDialect::Default;
  switch (c->Engine()) {
    case TDbEngine::Firebird:
      return TSqlDialect::InterBase;
    case TDbEngine::PostgreSQL:
      return TSqlDialect::PostgreSQL;
    default:
      return TSqlDialect::Default;
  }
}

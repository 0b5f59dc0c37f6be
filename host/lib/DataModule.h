#pragma once
// The shared data module: the host's database objects that every screen uses.
#include "db/Connection.h"
#include "rtl/AnsiString.h"

class TdtmDBGeral : public TComponent {
  VCL_DECLARE_CLASS(TdtmDBGeral)
 public:
  explicit TdtmDBGeral(TComponent* owner);
  ~TdtmDBGeral() override;

  TADOConnection* adcGeral;
  TIBDatabase* dtbGeral;
  TIBTransaction* ibtGeral;

  // Opens the database that the location names, on the connection that serves its engine.
  void Connect(const TDbLocation& location, const std::string& password);
  // The connection in use, or null when none is open.
  TCustomConnection* ActiveConnection() const;
  // The dialect the query texts are chosen by: the engine's own, unless a setting forces one.
  TSqlDialect Dialect() const;
  void ForceDialect(TSqlDialect dialect) {
    forcedDialect_ = dialect;
    dialectForced_ = true;
  }

 private:
  TSqlDialect forcedDialect_ = TSqlDialect::Default;
  bool dialectForced_ = false;
};

extern TdtmDBGeral* dtmDBGeral;

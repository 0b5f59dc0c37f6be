#include "ger/Session.h"

#include "db/SqlDataSet.h"
#include "lib/DataModule.h"
#include "rtl/Exceptions.h"

THostSession& Session() {
  static THostSession session;
  return session;
}

AnsiString CurrentBranchName() {
  TCustomConnection* connection = dtmDBGeral ? dtmDBGeral->ActiveConnection() : nullptr;
  if (!connection) return {};
  const AnsiString& branch = Session().branch;
  const TBoundValue code{TFieldType::ftString, Variant(branch)};
  // Read as every statement of the host is, through the engine's reader and its guards.
  TSqlDataSet name(nullptr);
  name.SetConnection(connection);
  name.SetStatement("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = " +
                        ValuePlaceholder(connection->Engine(), code, 1),
                    {code});
  name.SetBusyCaption(AnsiString::FromUtf8("Consultando a filial..."));
  try {
    name.Open();
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(AnsiString::FromUtf8("Não foi possível ler a filial ") + branch + ": " +
                         e.Message());
  }
  return name.Eof() ? AnsiString() : name.CurrentText(0).TrimRight();
}

AnsiString SessionBranchName() {
  struct TKnownName {
    std::string connection;
    AnsiString branch;
    AnsiString name;
  };
  static TKnownName known;
  TCustomConnection* connection = dtmDBGeral ? dtmDBGeral->ActiveConnection() : nullptr;
  if (!connection) return {};
  if (known.connection != connection->ConnectionName() || known.branch != Session().branch) {
    // Read first: a look-up that fails leaves nothing known.
    AnsiString name = CurrentBranchName();
    known = {connection->ConnectionName(), Session().branch, std::move(name)};
  }
  return known.name;
}

#include "ger/Session.h"

#include "db/SqlDataSet.h"
#include "lib/DataModule.h"
#include "rtl/Exceptions.h"

THostSession& Session() {
  static THostSession session;
  return session;
}

namespace {
// The current branch's name; none when the branch is not there.
std::optional<AnsiString> FindCurrentBranch() {
  TCustomConnection* connection = dtmDBGeral ? dtmDBGeral->ActiveConnection() : nullptr;
  if (!connection) return std::nullopt;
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
  if (name.Eof()) return std::nullopt;
  return name.CurrentText(0).TrimRight();
}
}  // namespace

AnsiString CurrentBranchName() {
  return FindCurrentBranch().value_or(AnsiString());
}

std::optional<AnsiString> FindSessionBranch() {
  struct TKnownBranch {
    std::string connection;
    AnsiString branch;
    std::optional<AnsiString> name;
  };
  static TKnownBranch known;
  TCustomConnection* connection = dtmDBGeral ? dtmDBGeral->ActiveConnection() : nullptr;
  if (!connection) return std::nullopt;
  if (known.connection != connection->ConnectionName() || known.branch != Session().branch) {
    // Read first: a look-up that fails leaves nothing known.
    std::optional<AnsiString> name = FindCurrentBranch();
    known = {connection->ConnectionName(), Session().branch, std::move(name)};
  }
  return known.name;
}

AnsiString SessionBranchName() {
  return FindSessionBranch().value_or(AnsiString());
}

AnsiString SessionBranchText() {
  AnsiString name;
  try {
    name = SessionBranchName();
  } catch (const Exception&) {
    // The name is a courtesy here.
  }
  return Session().branch + (name.IsEmpty() ? AnsiString() : " " + name) +
         (Session().fixedBranch ? " (fixa)" : "");
}

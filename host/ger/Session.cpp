#include "ger/Session.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "lib/DataModule.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

THostSession& Session() {
  static THostSession session;
  return session;
}

namespace {
// The current branch's name; none when the branch is not there.
std::optional<AnsiString> FindCurrentBranch() {
  TCustomConnection* connection = dtmDBGeral ? dtmDBGeral->ActiveConnection() : nullptr;
  if (!connection) return std::nullopt;
  auto name = std::make_shared<std::optional<AnsiString>>();
  connection->Run(
      AnsiString::FromUtf8("Consultando a filial..."),
      [name, branch = Session().branch](const std::string& connectionName) {
        QSqlQuery query(QSqlDatabase::database(QString::fromStdString(connectionName), false));
        bool done = query.prepare("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = ?");
        if (done) {
          query.addBindValue(ToQString(branch));
          done = query.exec();
        }
        if (!done) {
          throw EDatabaseError(AnsiString::FromUtf8("Não foi possível ler a filial ") + branch +
                               ": " + FromQString(query.lastError().text()));
        }
        if (query.next()) *name = FromQString(query.value(0).toString()).TrimRight();
      });
  return *name;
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

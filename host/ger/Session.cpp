#include "ger/Session.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "lib/DataModule.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

THostSession& Session() {
  static THostSession session;
  return session;
}

AnsiString CurrentBranchName() {
  const TCustomConnection* connection = dtmDBGeral ? dtmDBGeral->ActiveConnection() : nullptr;
  if (!connection) return {};
  QSqlQuery query(QSqlDatabase::database(QString::fromStdString(connection->ConnectionName())));
  query.prepare("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = ?");
  query.addBindValue(ToQString(Session().branch));
  if (!query.exec()) {
    throw EDatabaseError(AnsiString::FromUtf8("Não foi possível ler a filial ") + Session().branch +
                         ": " + FromQString(query.lastError().text()));
  }
  return query.next() ? FromQString(query.value(0).toString()).TrimRight() : AnsiString();
}

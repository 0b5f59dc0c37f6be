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
  TCustomConnection* connection = dtmDBGeral ? dtmDBGeral->ActiveConnection() : nullptr;
  if (!connection) return {};
  connection->ReopenIfLost();
  QSqlQuery query(
      QSqlDatabase::database(QString::fromStdString(connection->ConnectionName()), false));
  bool done = query.prepare("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = ?");
  if (done) {
    query.addBindValue(ToQString(Session().branch));
    done = query.exec();
  }
  if (!done) {
    connection->NoteFailure();
    throw EDatabaseError(AnsiString::FromUtf8("Não foi possível ler a filial ") + Session().branch +
                         ": " + FromQString(query.lastError().text()));
  }
  return query.next() ? FromQString(query.value(0).toString()).TrimRight() : AnsiString();
}

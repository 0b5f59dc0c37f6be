/*
 * Runs SQL on a caller's database connection and turns engine errors into exceptions, so a
 * Transaction that goes out of scope through a throw undoes its work.
 */
#include "SqlSession.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace sample {
namespace {

[[noreturn]] void Fail(const QString& what, const QSqlError& error) {
  throw std::runtime_error(
      QStringLiteral("sample database: %1: %2").arg(what, error.text()).toStdString());
}

}  // namespace

void Execute(QSqlDatabase& db, const QString& statement) {
  QSqlQuery query(db);
  if (!query.exec(statement))
    Fail(QStringLiteral("cannot run \"%1\"").arg(statement), query.lastError());
}

Transaction::Transaction(QSqlDatabase& db) : db_(db) {
  if (!db_.transaction()) Fail(QStringLiteral("cannot begin a transaction"), db_.lastError());
}

Transaction::~Transaction() {
  if (open_) db_.rollback();
}

void Transaction::Commit() {
  // A refused commit throws before open_ is cleared, so the destructor still rolls back.
  if (!db_.commit()) Fail(QStringLiteral("cannot commit"), db_.lastError());
  open_ = false;
}

}  // namespace sample

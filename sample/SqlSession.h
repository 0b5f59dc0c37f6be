#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace sample {

// Runs one statement; throws std::runtime_error naming the statement and the engine's error.
void Execute(QSqlDatabase& db, const QString& statement);

// A transaction that rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(QSqlDatabase& db);  // throws std::runtime_error when it cannot begin
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();  // throws std::runtime_error when the engine refuses

 private:
  QSqlDatabase& db_;
  bool open_ = true;
};

}  // namespace sample

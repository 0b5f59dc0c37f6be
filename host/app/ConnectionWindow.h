#pragma once
// The connection window of a start without a database: the demonstration database, an SQLite
// file, or a PostgreSQL (with its TLS mode and authority) or Firebird database, with the report
// directory and the branch. The last connection is offered first; its password is asked each
// time and never stored.
#include <QDialog>
#include <string>

#include "app/Options.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

class TConnectionWindow : public QDialog {
 public:
  explicit TConnectionWindow(QWidget* parent = nullptr);

  // Shows the connection that the options name (their database, reports and branch) in place of
  // the last one; a database address that does not read leaves the database's fields as they are.
  void Offer(const THostOptions& options);
  // Fills the options with the connection chosen.
  void Apply(THostOptions& options) const;
  // Keeps the connection for the next start, without its password.
  void Remember() const;
  // What keeps the connection from being tried, as the window says it; empty when nothing does.
  std::string Problem() const;

  // Puts the focus on the field of that part of the options, for when the window shows again.
  void FocusFieldOf(TStartPart part);

  // Refuses to close on Conectar while something is missing, saying what and where.
  void accept() override;

 private:
  QComboBox* kind_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QLineEdit* sqliteFile_ = nullptr;
  QLineEdit* pgHost_ = nullptr;
  QSpinBox* pgPort_ = nullptr;
  QLineEdit* pgDatabase_ = nullptr;
  QLineEdit* pgUser_ = nullptr;
  QComboBox* pgTlsMode_ = nullptr;
  QLineEdit* pgRootCert_ = nullptr;
  QLineEdit* fbHost_ = nullptr;
  QSpinBox* fbPort_ = nullptr;
  QLineEdit* fbFile_ = nullptr;
  QLineEdit* fbUser_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* reports_ = nullptr;
  QLineEdit* branch_ = nullptr;
  QWidget* reportsRow_ = nullptr;

  QWidget* MakeSqlitePage();
  QWidget* MakePostgresPage();
  QWidget* MakeFirebirdPage();
  void KindChanged(int kind);
  void Load();
  std::string Url() const;
};

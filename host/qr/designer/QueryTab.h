#pragma once
// The report query in the designer: its four dialect texts in code editors, the parameters it
// declares with the values the last run took, and "Testar", which runs the query on the current
// filters (raising the screen's parameter event as every run does) and shows its rows, or the
// engine's error with the line it names.
#include <QWidget>
#include <functional>
#include <vector>

#include "qr/ReportRun.h"

class QLabel;
class QTableWidget;
class QTabWidget;
class TCodeEditor;
class TDesignerModel;
class TReportDefinition;
class TSourceEdit;

class TQueryTab : public QWidget {
 public:
  // Opens a definition's report query on the current filters; it stays open.
  using TOpener = std::function<void(TReportDefinition&)>;
  TQueryTab(TDesignerModel& model, TOpener open, QWidget* parent);

  // The editors' texts from the definition again, but for an editor that holds edits of its own.
  void Reload();
  // True while an editor holds a text that the definition does not.
  bool Pending() const;
  // The editors' texts into the definition, one step; throws EReadError naming the editor and
  // the line of a text the code page cannot hold.
  void Commit();
  // The same changes, added to an edit of the definition's text.
  void AddEdits(TSourceEdit& edit) const;
  void Test();
  // The columns of each result that Testar shows.
  std::function<void(const std::vector<TQueryColumn>&)> OnColumns;

 private:
  TDesignerModel& model_;
  TOpener open_;
  QTabWidget* dialects_ = nullptr;
  TCodeEditor* texts_[5] = {};
  QString shown_[5];  // what each editor was last given
  QTableWidget* params_ = nullptr;
  QTableWidget* rows_ = nullptr;
  QLabel* error_ = nullptr;

  std::vector<std::vector<AnsiString>> DefinitionTexts() const;
  void ShowParams();
  void ShowRows(TReportDefinition& definition);
  void ShowError(const QString& message);
};

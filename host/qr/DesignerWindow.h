#pragma once
// The report designer: a window over one definition file. Its page tab lays the bands and their
// elements out by eye with a property grid, a palette and the query's fields; its query tab edits
// the query's texts and tests them; the bands' definition text stays at hand in a tab of its own;
// the pages tab shows the last try-out. Every edit is one step of undo and redo, the title marks
// unsaved edits, and closing with them asks whether to save them.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "qr/ReportPages.h"
#include "qr/ReportRun.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCodeEditor;
class TDesignerModel;
class TLazyPage;
class TPageTab;
class TPageView;
class TQueryTab;
class TReportDefinition;
class TSourceEdit;

class TDesignerWindow : public QDialog {
 public:
  struct TRuns {
    // Runs a definition on the current filters: its pages and the columns of its query's result.
    std::function<TReportPages(TReportDefinition&, std::vector<TQueryColumn>&)> pages;
    // Opens a definition's query on the current filters.
    std::function<void(TReportDefinition&)> query;
    // The columns of a definition's query on the current filters, the query not run.
    std::function<std::vector<TQueryColumn>(TReportDefinition&)> columns;
  };
  // Throws EReadError when the file does not read.
  TDesignerWindow(const std::string& file, TRuns runs, QWidget* parent);
  ~TDesignerWindow() override;

  // Runs the definition as the editors hold it and shows its pages; a definition that does not
  // read or a run that fails shows why.
  void TryOut();
  // Fills the field list with the columns of the definition's query, without running it; a
  // definition that does not read or a query that the engine refuses shows why.
  void ShowColumns();
  // True once the definition was saved.
  bool Saved() const { return saved_; }
  // True while there are edits that the file does not hold, typed ones not yet applied included.
  bool Modified() const;
  TDesignerModel& Model() { return *model_; }
  TPageTab& Page() { return *page_; }
  // The query's tab, made now when it has not shown yet.
  TQueryTab& Query();
  // The pages of the last try-out.
  const TReportPages& Pages() const { return pages_; }

  // Closing (Fechar, Escape, the window's own button) with unsaved edits asks whether to save
  // them: Salvar, Descartar or Cancelar.
  void reject() override;

 private:
  std::unique_ptr<TDesignerModel> model_;
  TRuns runs_;
  TReportPages pages_;
  bool saved_ = false;
  QString caption_;
  QString shownTitle_, shownBands_;  // what the editors were last given
  QTabWidget* tabs_ = nullptr;
  QLineEdit* title_ = nullptr;
  TPageTab* page_ = nullptr;
  TLazyPage* queryPage_ = nullptr;
  TQueryTab* query_ = nullptr;    // made as its tab first shows
  TCodeEditor* bands_ = nullptr;  // made as its tab first shows
  TPageView* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* redo_ = nullptr;

  QWidget* MakeQueryTab(QWidget* page);
  QWidget* MakeBandsTab(QWidget* page);
  QWidget* MakePagesTab();
  // The title's unsaved mark and the undo and redo buttons follow what the editor holds.
  void ShowStateOnEdits(QPlainTextEdit& editor);
  void MakeKeys();
  // The definition again in every part of the window, after a step, undo or redo.
  void Sync();
  void ShowTitle();
  void ShowState();
  // The bands' lines of the definition text, and the number of the first one.
  std::pair<std::size_t, std::size_t> BandLines() const;
  int FirstBandLine() const;
  // The bands' lines as the bands' editor shows them.
  QString DefinitionBands() const;
  // What the editors hold into the definition, one step.
  void CommitEditors();
  void AddTitleEdit(TSourceEdit& edit) const;
  void AddBandsEdit(TSourceEdit& edit) const;
  // Writes the definition; false, with the fault shown, when it could not. When the file was
  // saved by someone else since it was read, asks first: Recarregar, Salvar mesmo assim or
  // Cancelar; false unless it was written.
  bool Save();
  void GoTo(int index);
};

// Opens the designer over the definition file until the person closes it; true when it was saved.
bool RunDesigner(const std::string& file, const TDesignerWindow::TRuns& runs);

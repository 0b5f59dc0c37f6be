#pragma once
// The report designer: a window over one definition file with its title, the texts of its query
// and its bands as definition text, a view of the pages of the last try-out, and save.
#include <QDialog>
#include <functional>
#include <string>

#include "qr/DefinitionText.h"
#include "qr/ReportPages.h"

class QLineEdit;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TPageView;
class TReportDefinition;

class TDesignerWindow : public QDialog {
 public:
  // Runs a definition on the current filters and gives its pages.
  using TRunner = std::function<TReportPages(TReportDefinition&)>;
  // Throws EReadError when the file does not read.
  TDesignerWindow(std::string file, TRunner run, QWidget* parent);

  // Runs the definition as the editors hold it and shows its pages; a definition that does not
  // read or a run that fails shows why.
  void TryOut();
  // True once the definition was saved.
  bool Saved() const { return saved_; }

 private:
  std::string file_;
  TRunner run_;
  TDesignedParts parts_;
  TReportPages pages_;
  bool saved_ = false;
  QTabWidget* tabs_ = nullptr;
  QLineEdit* title_ = nullptr;
  QPlainTextEdit* texts_[4] = {};
  QPlainTextEdit* bands_ = nullptr;
  TPageView* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;

  QWidget* MakeQueryTab();
  QWidget* MakePagesTab();
  // The definition text as the editors hold it.
  std::string EditedText() const;
  // Writes the definition to its file when it reads back; else shows the line at fault.
  void Save();
  void GoTo(int index);
};

// Opens the designer over the definition file until the person closes it; true when it was saved.
bool RunDesigner(const std::string& file, const TDesignerWindow::TRunner& run);

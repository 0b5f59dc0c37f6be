#pragma once
// The print dialog of a report: a printer, or printing to a file in the format chosen below the
// file's name (PDF, XLSX, CSV), and the pages to print.
#include <QPrintDialog>
#include <optional>

#include "qr/PageSelection.h"
#include "qr/ReportExport.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TReportPrintDialog : public QPrintDialog {
 public:
  // For a report of pageCount pages; the file that printing to a file proposes is file.
  TReportPrintDialog(QPrinter* printer, int pageCount, const QString& file, QWidget* parent);

  // Once accepted: the pages chosen, whichever of the dialog's ways chose them.
  const TPageSelection& Chosen() const { return *chosen_; }
  // The format chosen for printing to a file.
  const TExportKind& Kind() const;

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddFormatChoice();
  void FollowPrinter();
  void FollowName();
  void ShowKind();

  int pageCount_;
  QComboBox* printers_;
  QLineEdit* name_;
  QComboBox* formats_ = nullptr;
  QLabel* formatLabel_ = nullptr;
  std::optional<TPageSelection> chosen_;
};

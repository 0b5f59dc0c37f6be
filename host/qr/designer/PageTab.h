#pragma once
// The designer's page tab: the palette of elements and the query's fields on the left, the page in
// the middle with its zoom, rulers, grid and alignment, and on the right the property grid and the
// bands' own actions.
#include <QWidget>
#include <vector>

#include "qr/ReportRun.h"
#include "qr/designer/DesignEdits.h"

class QComboBox;
class TDesignerModel;
class TDesignView;
class TFieldList;
class TPropertyGrid;

class TPageTab : public QWidget {
 public:
  TPageTab(TDesignerModel& model, QWidget* parent);

  TDesignView& View() { return *view_; }
  TPropertyGrid& Grid() { return *grid_; }
  TFieldList& Fields() { return *fields_; }
  // The page and the grid again after the definition changed.
  void Refresh();
  // The query's columns for the field list and the grid, named as the definition writes them.
  void SetColumns(const std::vector<TQueryColumn>& columns);
  // The pages of the last try-out, whose points the page's charts draw.
  void SetTried(const TReportPages& pages);
  // Adds an element of that kind to the current band at its top left corner and selects it.
  void Add(TElementKind kind);
  void Copy();
  void Paste();

 private:
  TDesignerModel& model_;
  TDesignView* view_ = nullptr;
  TPropertyGrid* grid_ = nullptr;
  TFieldList* fields_ = nullptr;
  QComboBox* newBand_ = nullptr;
  std::vector<TDfmObject> clipboard_;

  QWidget* MakePalette();
  QWidget* MakeBandActions();
  QWidget* MakeViewBar();
  // The field chosen in the field list, else the first; empty when the list is.
  AnsiString ChosenField() const;
  TNames SelectedElements() const;
  void Align(int how);
  void AddBandOfKind();
};

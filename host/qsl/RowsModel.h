#pragma once
// The rows of an open dataset as the search and pick lists show them: the visible fields as
// columns, with their labels, widths and display texts, and each row's key. The rows are read
// once, so the dataset is not walked again while a person scrolls or filters.
#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

#include "rtl/AnsiString.h"

class TDataSet;

class TRowsModel : public QAbstractTableModel {
 public:
  // keyField names the field whose value is each row's key; empty for the dataset's first field.
  TRowsModel(TDataSet& dataset, const AnsiString& keyField);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Shows only the rows that hold the text in a column, letters compared without regard to case.
  void Filter(const QString& text);
  // A shown row's position among all rows of the dataset, counted from 0.
  int SourceRow(int shownRow) const { return shown_.at(static_cast<std::size_t>(shownRow)); }
  int ShownRowOf(int sourceRow) const;
  int TotalRows() const { return static_cast<int>(keys_.size()); }
  // The key of a row among all rows, its trailing blanks removed.
  const AnsiString& Key(int sourceRow) const {
    return keys_.at(static_cast<std::size_t>(sourceRow));
  }
  // Characters each column is given.
  int ColumnWidth(int column) const { return widths_.at(static_cast<std::size_t>(column)); }

  // Check boxes a row, for choosing several.
  void SetCheckable(bool checkable) { checkable_ = checkable; }
  bool Checked(int sourceRow) const { return checked_.at(static_cast<std::size_t>(sourceRow)); }
  void SetChecked(int sourceRow, bool checked);
  // Checks or clears every shown row.
  void CheckShown(bool checked);
  int CheckedCount() const { return checkedCount_; }
  std::function<void()> OnCheckedChanged;

 private:
  std::vector<QString> labels_;
  std::vector<int> widths_;
  std::vector<QString> texts_;  // row after row, a text a column
  std::vector<AnsiString> keys_;
  std::vector<int> shown_;
  std::vector<bool> checked_;
  int checkedCount_ = 0;
  bool checkable_ = false;
  int columns_ = 0;
  const QString& Text(int sourceRow, int column) const;
};

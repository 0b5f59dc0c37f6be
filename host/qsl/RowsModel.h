#pragma once
// The rows of an open dataset as the search and pick lists show them: the visible fields as
// columns, with their labels and widths, and each row's key. A row's texts are read from the
// dataset's client-side rows when the row is drawn; filtering and sorting work over the row
// numbers, and the texts that the filter compares are folded once, when it first runs.
#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "qsl/KeyTexts.h"
#include "qsl/RowSearchText.h"
#include "rtl/AnsiString.h"

class TDataSet;
class TField;

class TRowsModel : public QAbstractTableModel {
 public:
  // keyField names the field whose value is each row's key; empty for the dataset's first field.
  // The dataset stays open while the model lives.
  TRowsModel(TDataSet& dataset, const AnsiString& keyField);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // Orders the rows by a column: numbers by value, dates by date, a text shown through the
  // field's OnGetText (a masked number) by its digits, other texts without regard to case or
  // accents; rows of equal values keep the dataset's order. Column -1: the dataset's order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // Shows only the rows that hold every word of the text (words split at blanks) in one of
  // their columns, letters compared without regard to case or accents.
  void Filter(const QString& text);
  // Shows only the checked rows as well, or every row that the filter lets through.
  void ShowCheckedOnly(bool only);
  // Folds the texts of up to that many more rows for the filter, so that its first step need not;
  // true once every row is folded.
  bool PrepareFilter(int rows) const;
  // The first shown row, from shownRow on and round to the beginning again, that holds every
  // word of the text as the filter reads it; -1 when none does.
  int FindShown(const QString& text, int shownRow) const;

  // A shown row's position among all rows of the dataset, counted from 0.
  int SourceRow(int shownRow) const { return shown_.at(static_cast<std::size_t>(shownRow)); }
  // Where a row is shown; -1 when it is not.
  int ShownRowOf(int sourceRow) const { return position_.at(static_cast<std::size_t>(sourceRow)); }
  int TotalRows() const { return rows_; }
  // The key of a row among all rows, its trailing blanks removed; from Keys once they are read.
  AnsiString Key(int sourceRow) const;
  // Every row's key, numbered as the rows, read once when first asked for: what finds the rows
  // of a long selection.
  const TKeyTexts& Keys() const;
  // What a row shows in a column.
  AnsiString Text(int sourceRow, int column) const;
  // Characters each column is given.
  int ColumnWidth(int column) const;
  // The column that names a row: the widest visible column besides the key's (the first of the
  // widest), the key's when it is the only one.
  int NameColumn() const;

  // Check boxes a row, for choosing several.
  void SetCheckable(bool checkable) { checkable_ = checkable; }
  bool Checkable() const { return checkable_; }
  bool Checked(int sourceRow) const { return checked_.at(static_cast<std::size_t>(sourceRow)); }
  void SetChecked(int sourceRow, bool checked);
  // Checks or clears every shown row.
  void CheckShown(bool checked);
  // Checks those rows among all rows, as clicks on their check boxes do, with one notice of the
  // change for them all.
  void CheckRows(const std::vector<int>& sourceRows);
  int CheckedCount() const { return checkedCount_; }
  std::function<void()> OnCheckedChanged;

 private:
  TDataSet& dataset_;
  std::vector<TField*> fields_;  // the visible ones, the columns
  TField* key_;
  int rows_;
  std::vector<int> order_;     // every row, in the order of the sort
  std::vector<char> matches_;  // per row: the filter lets it through
  std::vector<int> shown_;     // the rows shown, in order
  std::vector<int> position_;  // per row: its place in shown_, or -1
  std::vector<char> checked_;
  int checkedCount_ = 0;
  bool checkable_ = false;
  bool checkedOnly_ = false;
  // Per column, the place of its shown text among a row's folded texts; a field that writes its
  // own text (a masked number) has its value folded at the next place too.
  std::vector<int> places_;
  mutable TRowSearchText search_;  // folded ahead (PrepareFilter) or when first needed
  mutable std::optional<TKeyTexts> keys_;

  void MoveTo(int sourceRow) const;
  const TRowSearchText& SearchText() const;
  // Rebuilds shown_ and position_ from the order, the filter and the checked-only choice.
  void ApplyShown();
};

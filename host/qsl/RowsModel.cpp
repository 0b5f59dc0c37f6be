#include "qsl/RowsModel.h"

#include <numeric>

#include "db/DataSet.h"
#include "db/Fields.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

TRowsModel::TRowsModel(TDataSet& dataset, const AnsiString& keyField) {
  if (!dataset.Active())
    throw EDatabaseError(AnsiString::FromUtf8("O conjunto de dados da lista não está aberto."));
  std::vector<TField*> visible;
  for (int i = 0; i < dataset.FieldCount(); ++i) {
    TField* field = dataset.Fields(i);
    if (!field->Visible()) continue;
    visible.push_back(field);
    labels_.push_back(ToQString(field->DisplayLabel()));
    widths_.push_back(field->DisplayWidth());
  }
  columns_ = static_cast<int>(visible.size());
  if (dataset.FieldCount() == 0)
    throw EDatabaseError(AnsiString::FromUtf8("O conjunto de dados da lista não tem campos."));
  TField* key = keyField.IsEmpty() ? dataset.Fields(0) : dataset.FieldByName(keyField);
  const int rows = dataset.RecordCount();
  texts_.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_));
  keys_.reserve(static_cast<std::size_t>(rows));
  for (dataset.First(); !dataset.Eof(); dataset.Next()) {
    for (TField* field : visible) texts_.push_back(ToQString(field->DisplayText()));
    keys_.push_back(key->AsString().TrimRight());
  }
  dataset.First();
  shown_.resize(keys_.size());
  std::iota(shown_.begin(), shown_.end(), 0);
  checked_.assign(keys_.size(), false);
}

const QString& TRowsModel::Text(int sourceRow, int column) const {
  return texts_[static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

int TRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant TRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = SourceRow(index.row());
  if (role == Qt::DisplayRole) return Text(row, index.column());
  if (role == Qt::CheckStateRole && checkable_ && index.column() == 0) {
    return Checked(row) ? Qt::Checked : Qt::Unchecked;
  }
  return {};
}

QVariant TRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return labels_.at(static_cast<std::size_t>(section));
}

Qt::ItemFlags TRowsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (checkable_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool TRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!checkable_ || role != Qt::CheckStateRole || !index.isValid()) return false;
  SetChecked(SourceRow(index.row()), value.toInt() == Qt::Checked);
  return true;
}

void TRowsModel::SetChecked(int sourceRow, bool checked) {
  const auto at = static_cast<std::size_t>(sourceRow);
  if (checked_[at] == checked) return;
  checked_[at] = checked;
  checkedCount_ += checked ? 1 : -1;
  const int shown = ShownRowOf(sourceRow);
  if (shown >= 0) emit dataChanged(index(shown, 0), index(shown, 0), {Qt::CheckStateRole});
  if (OnCheckedChanged) OnCheckedChanged();
}

void TRowsModel::CheckShown(bool checked) {
  for (int row : shown_) {
    const auto at = static_cast<std::size_t>(row);
    if (checked_[at] != checked) {
      checked_[at] = checked;
      checkedCount_ += checked ? 1 : -1;
    }
  }
  if (!shown_.empty()) {
    emit dataChanged(index(0, 0), index(static_cast<int>(shown_.size()) - 1, 0),
                     {Qt::CheckStateRole});
  }
  if (OnCheckedChanged) OnCheckedChanged();
}

int TRowsModel::ShownRowOf(int sourceRow) const {
  // Shown rows keep the dataset's order, so the position is found by halving.
  const auto it = std::lower_bound(shown_.begin(), shown_.end(), sourceRow);
  return it != shown_.end() && *it == sourceRow ? static_cast<int>(it - shown_.begin()) : -1;
}

void TRowsModel::Filter(const QString& text) {
  beginResetModel();
  shown_.clear();
  const int rows = TotalRows();
  for (int row = 0; row < rows; ++row) {
    bool match = text.isEmpty();
    for (int column = 0; column < columns_ && !match; ++column) {
      match = Text(row, column).contains(text, Qt::CaseInsensitive);
    }
    if (match) shown_.push_back(row);
  }
  endResetModel();
}

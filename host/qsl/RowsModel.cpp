#include "qsl/RowsModel.h"

#include <algorithm>
#include <numeric>

#include "db/DataSet.h"
#include "db/Fields.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

namespace {
// What a row is sorted by in one column: nulls first, then numbers and dates by value, then texts
// folded.
struct TSortKey {
  int rank = 0;
  double number = 0;
  std::string_view text;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Compares the digits of two texts, the other characters left out: -1, 0 or 1.
int CompareDigits(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && !IsDigit(a[i])) ++i;
    while (j < b.size() && !IsDigit(b[j])) ++j;
    if (i == a.size() || j == b.size()) return (i == a.size() ? 0 : 1) - (j == b.size() ? 0 : 1);
    if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
    ++i;
    ++j;
  }
}

TSortKey SortKeyOf(const Variant& value, std::string_view folded) {
  if (value.IsNull()) return {};
  if (value.IsNumber()) return {1, value.AsNumber(), {}};
  if (value.IsDateTime()) return {1, value.AsDateTime().Value(), {}};
  return {2, 0, folded};
}
}  // namespace

TRowsModel::TRowsModel(TDataSet& dataset, const AnsiString& keyField) : dataset_(dataset) {
  if (!dataset.Active())
    throw EDatabaseError(AnsiString::FromUtf8("O conjunto de dados da lista não está aberto."));
  if (dataset.FieldCount() == 0)
    throw EDatabaseError(AnsiString::FromUtf8("O conjunto de dados da lista não tem campos."));
  int places = 0;
  for (int i = 0; i < dataset.FieldCount(); ++i) {
    TField* field = dataset.Fields(i);
    if (!field->Visible()) continue;
    fields_.push_back(field);
    places_.push_back(places);
    places += field->OnGetText ? 2 : 1;
  }
  search_ = TRowSearchText(std::max(places, 1));
  key_ = keyField.IsEmpty() ? dataset.Fields(0) : dataset.FieldByName(keyField);
  rows_ = dataset.RecordCount();
  const auto rows = static_cast<std::size_t>(rows_);
  order_.resize(rows);
  std::iota(order_.begin(), order_.end(), 0);
  matches_.assign(rows, 1);
  checked_.assign(rows, 0);
  ApplyShown();
}

void TRowsModel::MoveTo(int sourceRow) const {
  dataset_.SetRecNo(sourceRow + 1);
}

AnsiString TRowsModel::Key(int sourceRow) const {
  MoveTo(sourceRow);
  return key_->AsString().TrimRight();
}

AnsiString TRowsModel::Text(int sourceRow, int column) const {
  MoveTo(sourceRow);
  return fields_.at(static_cast<std::size_t>(column))->DisplayText();
}

int TRowsModel::ColumnWidth(int column) const {
  return fields_.at(static_cast<std::size_t>(column))->DisplayWidth();
}

int TRowsModel::NameColumn() const {
  int best = -1;
  for (int c = 0; c < columnCount(); ++c) {
    if (fields_[static_cast<std::size_t>(c)] == key_) continue;
    if (best < 0 || ColumnWidth(c) > ColumnWidth(best)) best = c;
  }
  if (best >= 0) return best;
  return columnCount() > 0 ? 0 : -1;
}

int TRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant TRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = SourceRow(index.row());
  if (role == Qt::DisplayRole) return ToQString(Text(row, index.column()));
  if (role == Qt::CheckStateRole && checkable_ && index.column() == 0) {
    return Checked(row) ? Qt::Checked : Qt::Unchecked;
  }
  return {};
}

QVariant TRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // A first click on a header sorts ascending, whatever the column sorted before.
  if (role == Qt::InitialSortOrderRole) return Qt::AscendingOrder;
  if (role != Qt::DisplayRole) return {};
  return ToQString(fields_.at(static_cast<std::size_t>(section))->DisplayLabel());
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
  if (static_cast<bool>(checked_.at(at)) == checked) return;
  checked_[at] = checked;
  checkedCount_ += checked ? 1 : -1;
  const int shown = ShownRowOf(sourceRow);
  if (checkedOnly_ && !checked && shown >= 0) {
    // A row cleared while only the checked rows show leaves the list.
    beginRemoveRows(QModelIndex(), shown, shown);
    ApplyShown();
    endRemoveRows();
  } else if (shown >= 0) {
    emit dataChanged(index(shown, 0), index(shown, 0), {Qt::CheckStateRole});
  }
  if (OnCheckedChanged) OnCheckedChanged();
}

void TRowsModel::CheckShown(bool checked) {
  for (int row : shown_) {
    const auto at = static_cast<std::size_t>(row);
    if (static_cast<bool>(checked_[at]) != checked) {
      checked_[at] = checked;
      checkedCount_ += checked ? 1 : -1;
    }
  }
  if (checkedOnly_ && !checked) {
    beginResetModel();
    ApplyShown();
    endResetModel();
  } else if (!shown_.empty()) {
    emit dataChanged(index(0, 0), index(static_cast<int>(shown_.size()) - 1, 0),
                     {Qt::CheckStateRole});
  }
  if (OnCheckedChanged) OnCheckedChanged();
}

bool TRowsModel::PrepareFilter(int rows) const {
  const int end = std::min(rows_, search_.Rows() + rows);
  for (int row = search_.Rows(); row < end; ++row) {
    MoveTo(row);
    if (fields_.empty()) search_.Add({});
    for (const TField* field : fields_) {
      search_.Add(field->DisplayText().bytes());
      // A text the field writes itself (a number through its mask) is found by its value too.
      if (field->OnGetText) search_.Add(field->AsString().bytes());
    }
  }
  return search_.Rows() == rows_;
}

const TRowSearchText& TRowsModel::SearchText() const {
  PrepareFilter(rows_);
  return search_;
}

void TRowsModel::Filter(const QString& text) {
  const std::vector<std::string> words = FoldedWords(FromQString(text));
  beginResetModel();
  if (words.empty()) {
    matches_.assign(static_cast<std::size_t>(rows_), 1);
  } else {
    SearchText().Match(words, matches_);
  }
  ApplyShown();
  endResetModel();
}

void TRowsModel::ShowCheckedOnly(bool only) {
  if (only == checkedOnly_) return;
  beginResetModel();
  checkedOnly_ = only;
  ApplyShown();
  endResetModel();
}

int TRowsModel::FindShown(const QString& text, int shownRow) const {
  const std::vector<std::string> words = FoldedWords(FromQString(text));
  const int count = rowCount();
  if (words.empty() || count == 0) return -1;
  const TRowSearchText& search = SearchText();
  const int start = std::clamp(shownRow, 0, count - 1);
  for (int i = 0; i < count; ++i) {
    const int shown = (start + i) % count;
    if (search.Holds(SourceRow(shown), words)) return shown;
  }
  return -1;
}

void TRowsModel::sort(int column, Qt::SortOrder order) {
  std::iota(order_.begin(), order_.end(), 0);
  if (column >= 0 && column < columnCount()) {
    const TField& field = *fields_[static_cast<std::size_t>(column)];
    const int place = places_[static_cast<std::size_t>(column)];
    const TRowSearchText& folded = SearchText();
    std::vector<TSortKey> keys(static_cast<std::size_t>(rows_));
    for (int row = 0; row < rows_; ++row) {
      MoveTo(row);
      keys[static_cast<std::size_t>(row)] = SortKeyOf(field.AsVariant(), folded.Text(row, place));
    }
    // A text the field writes itself, such as a number through its mask, goes by its digits.
    const bool byDigits = static_cast<bool>(field.OnGetText);
    const auto less = [&keys, byDigits](int a, int b) {
      const TSortKey& x = keys[static_cast<std::size_t>(a)];
      const TSortKey& y = keys[static_cast<std::size_t>(b)];
      if (x.rank != y.rank) return x.rank < y.rank;
      if (x.rank == 1) return x.number < y.number;
      if (byDigits) {
        if (const int digits = CompareDigits(x.text, y.text)) return digits < 0;
      }
      return x.text < y.text;
    };
    if (order == Qt::AscendingOrder) {
      std::stable_sort(order_.begin(), order_.end(), less);
    } else {
      std::stable_sort(order_.begin(), order_.end(), [&less](int a, int b) { return less(b, a); });
    }
  }
  beginResetModel();
  ApplyShown();
  endResetModel();
}

void TRowsModel::ApplyShown() {
  shown_.clear();
  position_.assign(static_cast<std::size_t>(rows_), -1);
  for (int row : order_) {
    const auto at = static_cast<std::size_t>(row);
    if (!matches_[at] || (checkedOnly_ && !checked_[at])) continue;
    position_[at] = static_cast<int>(shown_.size());
    shown_.push_back(row);
  }
}

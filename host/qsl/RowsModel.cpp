/*
 * Shows a dataset's records as a table that can be filtered, sorted and checked. Source rows
 * number the records from 0, and shown rows are the view's numbers. The sort order, the filter's
 * marks and the checks are kept by source row apart from each other, and ApplyShown combines them
 * into the shown rows. Whatever changes which rows show, or their order, rebuilds them inside Qt's
 * reset or remove calls. Cell texts are read by moving the dataset's current record, even in const
 * methods, while keys and folded search texts are read once and kept.
 */
#include "qsl/RowsModel.h"

#include <algorithm>
#include <numeric>

#include "db/DataSet.h"
#include "db/Fields.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

namespace {
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The text with only its digits, or the text itself when it has none.
std::string_view DigitsOrText(std::string_view text, std::string& digits) {
  // The result may view the caller's digits, so that string must live, unchanged, as long as the
  // result is used. "12.345-6" gives "123456".
  digits.clear();
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits), IsDigit);
  return digits.empty() ? text : std::string_view(digits);
}

// What a row is sorted by in one column: nulls first, then numbers and dates by value, then texts
// by their bytes folded. A text's first bytes stand in a number of their own, which settles most
// comparisons without reading the text.
struct TSortKey {
  int rank = 0;
  double number = 0;
  std::uint64_t head = 0;
  std::string_view text;
  int row = 0;

  bool operator<(const TSortKey& other) const {
    if (rank != other.rank) return rank < other.rank;
    if (rank == 1) return number < other.number;
    if (head != other.head) return head < other.head;
    // Two nulls have equal heads and empty texts, so neither is less and they count as equal.
    return text < other.text;
  }
};

TSortKey SortKeyOf(const Variant& value, std::string_view text, int row) {
  TSortKey key;
  key.row = row;
  if (value.IsNull()) return key;
  if (value.IsNumber() || value.IsDateTime()) {
    key.rank = 1;
    key.number = value.IsNumber() ? value.AsNumber() : value.AsDateTime().Value();
    return key;
  }
  key.rank = 2;
  key.text = text;
  // Packs the first eight bytes with the first one highest, so comparing the numbers compares the
  // bytes in order. Missing bytes are zero: "ab" starts 0x616200 and "abc" 0x616263, so the
  // shorter comes first. Bytes are taken unsigned, or accented letters would spoil the head.
  for (std::size_t i = 0; i < sizeof key.head; ++i) {
    key.head = (key.head << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return key;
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
    // A field with OnGetText takes two places in the search text, its shown text and its value.
    // With such a field between two plain ones the places are 0, 1 and 3, four texts to a row.
    // PrepareFilter must add texts in this same pattern.
    places += field->OnGetText ? 2 : 1;
  }
  // At least one text per row, since the search text divides by this number to count its rows.
  search_ = TRowSearchText(std::max(places, 1));
  // The key field is looked up in the dataset, not among the columns, so it may be invisible.
  key_ = keyField.IsEmpty() ? dataset.Fields(0) : dataset.FieldByName(keyField);
  // The count is taken once and sizes the arrays kept by source row.
  rows_ = dataset.RecordCount();
  const auto rows = static_cast<std::size_t>(rows_);
  order_.resize(rows);
  std::iota(order_.begin(), order_.end(), 0);
  matches_.assign(rows, 1);
  checked_.assign(rows, 0);
  ApplyShown();
}

void TRowsModel::MoveTo(int sourceRow) const {
  // The dataset numbers its records from 1.
  dataset_.SetRecNo(sourceRow + 1);
}

AnsiString TRowsModel::Key(int sourceRow) const {
  // Both ways cut the blanks on the right, so a key reads the same before and after Keys has
  // gathered them.
  if (keys_) return AnsiString(keys_->Text(sourceRow));
  MoveTo(sourceRow);
  return key_->AsString().TrimRight();
}

const TKeyTexts& TRowsModel::Keys() const {
  if (!keys_) {
    // Filled as a local and moved in when complete: if reading a row throws, keys_ stays unset and
    // the next call starts again.
    TKeyTexts keys;
    keys.Reserve(static_cast<std::size_t>(rows_));
    // Holds the text that key views when the field gives no bytes directly. It stands outside the
    // loop so that the view is still valid at Add.
    AnsiString made;
    for (int row = 0; row < rows_; ++row) {
      MoveTo(row);
      std::string_view key;
      if (!key_->AsStringBytes(key)) {
        made = key_->AsString();
        key = made.bytes();
      }
      keys.Add(AnsiString::TrimmedRight(key));
    }
    keys_ = std::move(keys);
  }
  return *keys_;
}

AnsiString TRowsModel::Text(int sourceRow, int column) const {
  MoveTo(sourceRow);
  return fields_.at(static_cast<std::size_t>(column))->DisplayText();
}

int TRowsModel::ColumnWidth(int column) const {
  return fields_.at(static_cast<std::size_t>(column))->DisplayWidth();
}

// The widest column that is not the key, the leftmost of equals. When the key is the only column
// it serves itself, and -1 means no columns.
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
  // Leaving when nothing changes keeps checkedCount_ exact; at also throws for a bad row before
  // the unchecked access below.
  if (static_cast<bool>(checked_.at(at)) == checked) return;
  checked_[at] = checked ? 1 : 0;
  checkedCount_ += checked ? 1 : -1;
  // Taken before ApplyShown, which rewrites the positions; beginRemoveRows needs the row's old
  // place.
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
  // shown_ is being walked here, so the rebuild waits until the loop has ended.
  for (int row : shown_) {
    const auto at = static_cast<std::size_t>(row);
    if (static_cast<bool>(checked_[at]) != checked) {
      checked_[at] = checked ? 1 : 0;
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

void TRowsModel::CheckRows(const std::vector<int>& sourceRows) {
  const int before = checkedCount_;
  // An impossible range to start with: last stays -1 when no shown row changes. Shown rows 7, 2
  // and 5 widen it to 2 through 7, sent as one signal.
  int first = rowCount(), last = -1;
  for (int row : sourceRows) {
    char& checked = checked_.at(static_cast<std::size_t>(row));
    // A row listed twice, or checked before, is counted once.
    if (checked) continue;
    checked = 1;
    ++checkedCount_;
    const int shown = ShownRowOf(row);
    if (shown < 0) continue;
    first = std::min(first, shown);
    last = std::max(last, shown);
  }
  if (last >= 0) emit dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
  if (checkedCount_ != before && OnCheckedChanged) OnCheckedChanged();
}

bool TRowsModel::PrepareFilter(int rows) const {
  // The rows already in search_ mark where to go on, so calls may come in pieces. With 10,000 rows
  // and 4,000 a call, the third call adds the last 2,000 and is the first to return true. Rows go
  // in by source order, as search_ finds them by position alone.
  const int end = std::min(rows_, search_.Rows() + rows);
  for (int row = search_.Rows(); row < end; ++row) {
    MoveTo(row);
    // With no visible columns an empty text still stands for the row, or the count would never
    // reach rows_.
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
  // Asking for rows_ more finishes whatever the idle calls have left.
  PrepareFilter(rows_);
  return search_;
}

void TRowsModel::Filter(const QString& text) {
  const std::vector<std::string> words = FoldedWords(FromQString(text));
  beginResetModel();
  if (words.empty()) {
    // Match marks no row when there are no words, so a blank filter has to mark them all here.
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
  // The search includes the starting row and wraps round: from 3 of 5 it tries 3, 4, 0, 1, 2. A
  // start outside the list is brought to its nearest end.
  const int start = std::clamp(shownRow, 0, count - 1);
  for (int i = 0; i < count; ++i) {
    const int shown = (start + i) % count;
    if (search.Holds(SourceRow(shown), words)) return shown;
  }
  return -1;
}

void TRowsModel::sort(int column, Qt::SortOrder order) {
  // Each sort starts from the dataset's order, so equal rows keep that order and not the one of an
  // earlier sort. A column outside the table leaves it at that.
  std::iota(order_.begin(), order_.end(), 0);
  if (column >= 0 && column < columnCount()) {
    const TField& field = *fields_[static_cast<std::size_t>(column)];
    const int place = places_[static_cast<std::size_t>(column)];
    // The folded texts are complete before the loop: the sort keys view them, and adding more
    // could move them in memory.
    const TRowSearchText& folded = SearchText();
    // A text the field writes itself, such as a number through its mask, goes by its digits.
    const bool byDigits = static_cast<bool>(field.OnGetText);
    // One string for each row, sized beforehand, because the keys view these strings until the
    // sort ends.
    std::vector<std::string> digits(byDigits ? order_.size() : 0);
    std::vector<TSortKey> keys(order_.size());
    for (int row = 0; row < rows_; ++row) {
      MoveTo(row);
      const auto at = static_cast<std::size_t>(row);
      std::string_view text = folded.Text(row, place);
      if (byDigits) text = DigitsOrText(text, digits[at]);
      keys[at] = SortKeyOf(field.AsVariant(), text, row);
    }
    if (order == Qt::AscendingOrder) {
      std::stable_sort(keys.begin(), keys.end());
    } else {
      // Swapping the operands, rather than reversing the sorted result, keeps equal rows in the
      // dataset's order here too. Nulls come last.
      std::stable_sort(keys.begin(), keys.end(),
                       [](const TSortKey& a, const TSortKey& b) { return b < a; });
    }
    for (std::size_t i = 0; i < keys.size(); ++i) order_[i] = keys[i].row;
  }
  beginResetModel();
  ApplyShown();
  endResetModel();
}

// Rebuilds shown_ and its inverse position_, where -1 marks a hidden row. With the order 2, 0, 1
// and row 0 filtered out, shown_ is 2, 1 and position_ is -1, 1, 0. It signals nothing itself, so
// callers with a view attached wrap it in Qt's begin and end calls.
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

/*
 * Keeps a cursor over the rows of a result and gives the fields the values of the current row.
 * Each way of opening ends in Activate, which binds the fields to the result's columns and goes to
 * the first row; Close undoes that. Open holds the whole result in rows_, while OpenForward holds
 * one chunk, which TakeRows replaces when Next runs past its last row. Only the row before the new
 * chunk is kept, in before_, so Prior can go back one row across the border and First then
 * refuses. RecNo and RecordCount count within the chunk in hand.
 */
#include "db/DataSet.h"

#include <algorithm>

#include "db/Fields.h"
#include "rtl/Exceptions.h"
#include "vcl/TypeInfo.h"

const TMetaClass& TDataSet::StaticClass() {
  static const TMetaClass meta("TDataSet", &TComponent::StaticClass(), nullptr, nullptr);
  return meta;
}

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
  Close();
  // Close has deleted the default fields; the persistent ones can outlive the dataset and must not
  // keep pointing at it.
  for (TField* field : persistentFields_) field->dataSet_ = nullptr;
}

namespace {
// The rows of a result read whole, as one chunk.
class TWholeFeed final : public TRowFeed {
 public:
  explicit TWholeFeed(TResultRows rows) : rows_(std::move(rows)) {}
  // Even a result without rows is handed over once, so its columns still reach BindFields.
  bool Next(TResultRows& rows) override {
    if (given_) return false;
    rows = std::move(rows_);
    given_ = true;
    return true;
  }

 private:
  TResultRows rows_;
  bool given_ = false;
};
}  // namespace

std::unique_ptr<TRowFeed> TDataSet::ReadForward() {
  return std::make_unique<TWholeFeed>(ReadRows());
}

void TDataSet::Open() {
  if (active_) return;
  Activate(ReadRows(), nullptr);
}

void TDataSet::OpenForward() {
  if (active_) return;
  std::unique_ptr<TRowFeed> feed = ReadForward();
  TResultRows first;
  // The first chunk is needed before Activate, because the fields are bound to the columns it
  // brings.
  feed->Next(first);
  Activate(std::move(first), std::move(feed));
}

void TDataSet::OpenColumns() {
  if (active_) return;
  Activate(ReadColumns(), nullptr);
}

TResultRows TDataSet::ReadColumns() {
  TResultRows rows = ReadRows();
  // The rows are read and then dropped; only the columns and their types stay.
  rows.values = TRowStore();
  return rows;
}

void TDataSet::Activate(TResultRows rows, std::unique_ptr<TRowFeed> feed) {
  rows_ = std::move(rows);
  feed_ = std::move(feed);
  try {
    BindFields();
  } catch (...) {
    // A field without its column leaves the dataset closed, with neither rows nor default fields,
    // as active_ is not yet set.
    rows_ = TResultRows();
    feed_.reset();
    ReleaseDefaultFields();
    throw;
  }
  shown_.assign(rows_.columns.size(), Variant());
  shownStamps_.assign(rows_.columns.size(), 0);
  // Must come before First, since RecordCount gives 0 while the dataset is inactive.
  active_ = true;
  First();
}

void TDataSet::Close() {
  if (!active_) return;
  active_ = false;
  // A walk left before its end stops its reading.
  feed_.reset();
  rows_ = TResultRows();
  before_.clear();
  shown_.clear();
  shownStamps_.clear();
  onBefore_ = false;
  walked_ = false;
  ReleaseDefaultFields();
  for (TField* field : persistentFields_) field->column_ = -1;
  current_ = 0;
  eof_ = true;
}

void TDataSet::BindFields() {
  if (persistentFields_.empty()) {
    for (std::size_t i = 0; i < rows_.columns.size(); ++i) {
      TField* field = rows_.columnTypes[i] == TFieldType::ftFloat
                          ? static_cast<TField*>(new TFloatField(this))
                          : static_cast<TField*>(new TStringField(this));
      field->SetFieldName(rows_.columns[i]);
      field->dataSet_ = this;
      field->column_ = static_cast<int>(i);
      defaultFields_.push_back(field);
    }
    return;
  }
  for (TField* field : persistentFields_) {
    // Of two columns with the same name, the first is bound.
    auto column =
        std::find_if(rows_.columns.begin(), rows_.columns.end(),
                     [field](const AnsiString& c) { return SameText(c, field->FieldName()); });
    if (column == rows_.columns.end()) {
      throw EDatabaseError("campo '" + field->FieldName() +
                           AnsiString::FromUtf8("' não encontrado."));
    }
    field->column_ = static_cast<int>(column - rows_.columns.begin());
  }
}

void TDataSet::ReleaseDefaultFields() {
  std::vector<TField*> fields;
  // The member list is already empty while the fields are being deleted, so no lookup can find one
  // of them.
  fields.swap(defaultFields_);
  for (TField* field : fields) delete field;
}

void TDataSet::RemoveField(TField* field) {
  persistentFields_.erase(std::remove(persistentFields_.begin(), persistentFields_.end(), field),
                          persistentFields_.end());
}

const std::vector<TField*>& TDataSet::Visible() const {
  return persistentFields_.empty() ? defaultFields_ : persistentFields_;
}

void TDataSet::First() {
  if (walked_)
    throw EDatabaseError(Name() + AnsiString::FromUtf8(": o conjunto de dados só avança."));
  RowMoved();
  current_ = 0;
  onBefore_ = false;
  // An empty first chunk is not yet the end: the feed is asked on until a chunk has rows or
  // nothing is left.
  eof_ = RecordCount() == 0 && !(feed_ && TakeRows());
}

void TDataSet::Next() {
  RowMoved();
  if (onBefore_) {
    // The chunk's first row is still in hand at current_ 0, so stepping forward from the kept row
    // reads nothing.
    onBefore_ = false;
  } else if (current_ + 1 < RecordCount()) {
    ++current_;
  } else if (feed_ && TakeRows()) {
    current_ = 0;
  } else {
    // current_ stays on the last row, which is why Prior only has to clear eof_ to be on it again.
    eof_ = true;
  }
}

void TDataSet::Prior() {
  RowMoved();
  if (eof_) {
    eof_ = RecordCount() == 0;
  } else if (current_ > 0) {
    --current_;
  } else if (!before_.empty()) {
    // Only one earlier row is kept, so a further Prior stays on it.
    onBefore_ = true;
  }
}

bool TDataSet::TakeRows() {
  const std::size_t width = rows_.columns.size();
  const std::size_t cells = rows_.values.CellCount();
  std::vector<Variant> last;
  // Copies the last row before the chunk is replaced: with 3 columns and 12 cells, cells 9 to 11.
  // Without rows nothing is copied.
  for (std::size_t cell = cells >= width ? cells - width : cells; cell < cells; ++cell)
    last.push_back(rows_.values.Value(cell));
  // At the end the rows in hand stay, the last of them current again from past the end.
  while (feed_->Next(rows_)) {
    if (rows_.values.Empty()) continue;
    before_ = std::move(last);
    walked_ = true;
    return true;
  }
  feed_.reset();
  return false;
}

int TDataSet::RecNo() const {
  return RecordCount() == 0 ? 0 : current_ + 1;
}

void TDataSet::SetRecNo(int recNo) {
  // Numbers start at 1 and reach only the rows in hand; a closed or empty dataset refuses every
  // number.
  if (recNo < 1 || recNo > RecordCount())
    throw EDatabaseError(Name() + AnsiString::FromUtf8(": não há o registro ") + IntToStr(recNo) +
                         ".");
  RowMoved();
  current_ = recNo - 1;
  eof_ = false;
}

void TDataSet::RowMoved() {
  ++rowStamp_;
}

int TDataSet::RecordCount() const {
  return active_ ? rows_.RowCount() : 0;
}

TField* TDataSet::FindField(const AnsiString& fieldName) const {
  for (TField* field : Visible()) {
    if (SameText(field->FieldName(), fieldName)) return field;
  }
  return nullptr;
}

TField* TDataSet::FieldByName(const AnsiString& fieldName) const {
  TField* field = FindField(fieldName);
  if (!field)
    throw EDatabaseError(Name() + ": campo '" + fieldName +
                         AnsiString::FromUtf8("' não encontrado."));
  return field;
}

AnsiString TDataSet::CurrentText(int column) const {
  std::string_view text;
  if (CurrentTextBytes(column, text)) return AnsiString(text);
  return CurrentValue(column).AsText();
}

bool TDataSet::CurrentTextBytes(int column, std::string_view& text) const {
  const auto at = static_cast<std::size_t>(column);
  // Cells lie row after row: with 3 columns, column 1 of the row at current_ 2 is cell 7. A
  // negative column turns into a huge index and fails the range check.
  return active_ && !onBefore_ && at < rows_.columns.size() && !rows_.values.Empty() &&
         rows_.values.TextAt(static_cast<std::size_t>(current_) * rows_.columns.size() + at, text);
}

// The reference points at a copy kept per column, which is overwritten when that column is read on
// another row; a caller that needs the value longer must copy it.
const Variant& TDataSet::CurrentValue(int column) const {
  static const Variant kNoRow;
  if (!active_)
    throw EDatabaseError(
        Name() + AnsiString::FromUtf8(": operação impossível com o conjunto de dados fechado."));
  if (onBefore_) return before_.at(static_cast<std::size_t>(column));
  if (rows_.values.Empty()) return kNoRow;
  const auto at = static_cast<std::size_t>(column);
  // A cell is read once per row: a column stamped 5 is read again when rowStamp_ is 6, and further
  // calls at 6 return the copy. The checked at() also covers shown_, which has the same size.
  if (shownStamps_.at(at) != rowStamp_) {
    rows_.values.Read(static_cast<std::size_t>(current_) * rows_.columns.size() + at, shown_[at]);
    shownStamps_[at] = rowStamp_;
  }
  return shown_[at];
}

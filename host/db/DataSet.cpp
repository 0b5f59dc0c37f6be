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
  for (TField* field : persistentFields_) field->dataSet_ = nullptr;
}

void TDataSet::Open() {
  if (active_) return;
  rows_ = ReadRows();
  try {
    BindFields();
  } catch (...) {
    rows_ = TResultRows();
    ReleaseDefaultFields();
    throw;
  }
  active_ = true;
  First();
}

void TDataSet::Close() {
  if (!active_) return;
  active_ = false;
  rows_ = TResultRows();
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
  current_ = 0;
  eof_ = RecordCount() == 0;
}

void TDataSet::Next() {
  if (current_ + 1 < RecordCount()) {
    ++current_;
  } else {
    eof_ = true;
  }
}

int TDataSet::RecNo() const {
  return RecordCount() == 0 ? 0 : current_ + 1;
}

void TDataSet::SetRecNo(int recNo) {
  if (recNo < 1 || recNo > RecordCount())
    throw EDatabaseError(Name() + AnsiString::FromUtf8(": não há o registro ") + IntToStr(recNo) +
                         ".");
  current_ = recNo - 1;
  eof_ = false;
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

const Variant& TDataSet::CurrentValue(int column) const {
  static const Variant kNoRow;
  if (!active_)
    throw EDatabaseError(
        Name() + AnsiString::FromUtf8(": operação impossível com o conjunto de dados fechado."));
  if (RecordCount() == 0) return kNoRow;
  const std::size_t width = rows_.columns.size();
  return rows_.values.at(static_cast<std::size_t>(current_) * width +
                         static_cast<std::size_t>(column));
}

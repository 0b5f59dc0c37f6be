/*
 * Ties a field to its dataset and reads its value from the dataset's current row. The field stores
 * no value: it keeps a column number and asks the dataset each time, after checking that it has
 * both. That number is -1 while there is nothing to read, which turns a read into an error.
 */
#include "db/Fields.h"

#include "db/DataSet.h"
#include "rtl/Exceptions.h"
#include "vcl/Properties.h"

const TMetaClass& TField::StaticClass() {
  // No creator is given here because the class is abstract; the concrete kinds below give theirs.
  static const TMetaClass meta("TField", &TComponent::StaticClass(), nullptr, [](TMetaClass& m) {
    m.Property("FieldName", props::Text(&TField::FieldName, &TField::SetFieldName));
    m.Property("DisplayLabel", props::Text(&TField::DisplayLabel, &TField::SetDisplayLabel));
    m.Property("Size", props::Int(&TField::Size, &TField::SetSize));
    m.Property("Visible", props::Bool(&TField::Visible, &TField::SetVisible));
    m.Property("DisplayWidth", props::Int(&TField::DisplayWidth, &TField::SetDisplayWidth));
    m.Property("Origin", props::Text(&TField::Origin, &TField::SetOrigin));
    m.Property("OnGetText", props::Event(&TField::OnGetText));
  });
  return meta;
}

TField::TField(TComponent* owner, TFieldType dataType, int defaultSize)
    : TComponent(owner), dataType_(dataType), size_(defaultSize) {}

TField::~TField() {
  // Leaves the dataset, so that it keeps no pointer to a destroyed field.
  SetDataSet(nullptr);
}

void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  // Only the new dataset is checked, so detaching with null passes even while the old one is open.
  if (dataSet && dataSet->Active()) {
    throw EDatabaseError(
        Name() + AnsiString::FromUtf8(": operação impossível com o conjunto de dados aberto."));
  }
  if (dataSet_) dataSet_->RemoveField(this);
  dataSet_ = dataSet;
  // A column number means nothing in another dataset.
  column_ = -1;
  if (dataSet_) dataSet_->AddField(this);
}

void TField::SetParentComponent(TComponent* parent) {
  TDataSet* dataSet = dynamic_cast<TDataSet*>(parent);
  // The parent need not be a dataset; a holder that holds none ends in the same error as an
  // unsuitable parent.
  if (const auto* holder = dynamic_cast<const TFieldsHolder*>(parent))
    dataSet = holder->HeldDataSet();
  if (!dataSet) throw EReadError("A field is defined inside a dataset");
  SetDataSet(dataSet);
}

const Variant& TField::Value() const {
  CheckReadable();
  return dataSet_->CurrentValue(column_);
}

void TField::CheckReadable() const {
  if (!dataSet_)
    throw EDatabaseError(Name() +
                         AnsiString::FromUtf8(": o campo não pertence a um conjunto de dados."));
  if (column_ < 0) {
    throw EDatabaseError(
        Name() + AnsiString::FromUtf8(": operação impossível com o conjunto de dados fechado."));
  }
}

AnsiString TField::AsString() const {
  CheckReadable();
  return dataSet_->CurrentText(column_);
}

bool TField::AsStringBytes(std::string_view& text) const {
  CheckReadable();
  return dataSet_->CurrentTextBytes(column_, text);
}

AnsiString TField::DisplayText() const {
  if (!OnGetText) return AsString();
  // The handler starts from an empty text, so one that sets nothing shows nothing.
  AnsiString text;
  OnGetText(const_cast<TField*>(this), text, true);
  return text;
}

const TMetaClass& TStringField::StaticClass() {
  static const TMetaClass meta("TStringField", &TField::StaticClass(),
                               &CreateComponent<TStringField>, nullptr);
  return meta;
}

const TMetaClass& TFloatField::StaticClass() {
  static const TMetaClass meta("TFloatField", &TField::StaticClass(), &CreateComponent<TFloatField>,
                               nullptr);
  return meta;
}

AnsiString TFloatField::AsString() const {
  // AsFloat gives 0 for a null, so the null is tested first to show as empty and not as a zero.
  return IsNull() ? AnsiString() : Variant(AsFloat()).AsText();
}

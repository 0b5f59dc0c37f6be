#pragma once
// Fields: one column of a dataset, read from its current row, with what a grid needs to show it.
// Persistent fields are defined inside their dataset in a definition.
#include <functional>
#include <string_view>

#include "db/FieldTypes.h"
#include "rtl/Variant.h"
#include "vcl/Classes.h"

class TDataSet;
class TField;

using TFieldGetTextEvent = std::function<void(TField* Sender, AnsiString& Text, bool DisplayText)>;

// A component inside which fields are defined although it is no dataset itself: the fields
// belong to the dataset it holds.
class TFieldsHolder {
 public:
  virtual TDataSet* HeldDataSet() const = 0;

 protected:
  ~TFieldsHolder() = default;
};

class TField : public TComponent {
  VCL_DECLARE_CLASS(TField)
 public:
  ~TField() override;

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  // A field defined inside a dataset, or inside a holder of one, belongs to that dataset.
  void SetParentComponent(TComponent* parent) override;

  TFieldType DataType() const { return dataType_; }
  AnsiString FieldName() const { return fieldName_; }
  void SetFieldName(const AnsiString& value) { fieldName_ = value; }
  // The column's title; the field name unless one was given.
  AnsiString DisplayLabel() const { return displayLabel_.IsEmpty() ? fieldName_ : displayLabel_; }
  void SetDisplayLabel(const AnsiString& value) { displayLabel_ = value; }
  int Size() const { return size_; }
  void SetSize(int value) { size_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  // Characters a grid gives the column; the kind's own width unless one was given.
  int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : DefaultDisplayWidth(); }
  void SetDisplayWidth(int value) { displayWidth_ = value; }
  // The table column the field comes from, as TABLE.COLUMN; informative only.
  AnsiString Origin() const { return origin_; }
  void SetOrigin(const AnsiString& value) { origin_ = value; }

  // The current row's value. Throws EDatabaseError when the dataset is closed.
  bool IsNull() const { return Value().IsNull(); }
  virtual AnsiString AsString() const;
  // AsString's bytes without a copy, while the row stays current; false, text as it was, where
  // AsString makes its text (a number, a date, a null).
  virtual bool AsStringBytes(std::string_view& text) const;
  // Throws EConvertError for a text that is no number.
  double AsFloat() const { return IsNull() ? 0 : Value().AsNumber(); }
  // The value as the engine gave it: a date stays a date.
  const Variant& AsVariant() const { return Value(); }
  // The text shown: OnGetText's when the field has one, else the value as text.
  AnsiString DisplayText() const;

  TFieldGetTextEvent OnGetText;

 protected:
  TField(TComponent* owner, TFieldType dataType, int defaultSize);
  const Variant& Value() const;
  virtual int DefaultDisplayWidth() const = 0;

 private:
  // Throws EDatabaseError unless the field reads an open dataset's column.
  void CheckReadable() const;

  friend class TDataSet;
  TDataSet* dataSet_ = nullptr;
  TFieldType dataType_;
  AnsiString fieldName_;
  AnsiString displayLabel_;
  int size_;
  int displayWidth_ = 0;
  bool visible_ = true;
  AnsiString origin_;
  int column_ = -1;  // the result column it reads while its dataset is open
};

class TStringField : public TField {
  VCL_DECLARE_CLASS(TStringField)
 public:
  explicit TStringField(TComponent* owner) : TField(owner, TFieldType::ftString, kDefaultSize) {}
  static constexpr int kDefaultSize = 20;

 protected:
  int DefaultDisplayWidth() const override { return Size(); }
};

class TFloatField : public TField {
  VCL_DECLARE_CLASS(TFloatField)
 public:
  explicit TFloatField(TComponent* owner) : TField(owner, TFieldType::ftFloat, 0) {}
  AnsiString AsString() const override;
  bool AsStringBytes(std::string_view&) const override { return false; }

 protected:
  int DefaultDisplayWidth() const override { return 10; }
};

#pragma once
// Datasets with a client-side cursor: Open reads every row of the result into memory, so that no
// dataset keeps its connection busy while it stays open. Fields read the current row.
#include <vector>

#include "db/FieldTypes.h"
#include "rtl/Variant.h"
#include "vcl/Classes.h"

class TField;

// What a dataset reads when it opens: its columns, then every row's values, row after row.
struct TResultRows {
  std::vector<AnsiString> columns;
  std::vector<TFieldType> columnTypes;
  std::vector<Variant> values;

  int RowCount() const {
    return columns.empty() ? 0 : static_cast<int>(values.size() / columns.size());
  }
};

class TDataSet : public TComponent {
  VCL_DECLARE_CLASS(TDataSet)
 public:
  ~TDataSet() override;

  // Reads the rows and stands on the first. Throws EDatabaseError and stays closed when the rows
  // cannot be read or a persistent field finds no column of its name.
  void Open();
  void Close();
  bool Active() const { return active_; }

  void First();
  void Next();
  // True past the last row, and on an empty dataset.
  bool Eof() const { return eof_; }
  // The current row, counted from 1; 0 when the dataset has no row.
  int RecNo() const;
  // Makes the row of that number current, as a list that shows rows in any order reads them.
  // Throws EDatabaseError for a number past the rows.
  void SetRecNo(int recNo);
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }

  // The persistent fields when the dataset has any, else one field a column of the open result.
  int FieldCount() const { return static_cast<int>(Visible().size()); }
  TField* Fields(int index) const { return Visible().at(static_cast<std::size_t>(index)); }
  // The field of that name, compared without regard to case, or null.
  TField* FindField(const AnsiString& fieldName) const;
  // Throws EDatabaseError when no field has that name.
  TField* FieldByName(const AnsiString& fieldName) const;

  // The current row's value in a column of the result; fields read through it.
  const Variant& CurrentValue(int column) const;

 protected:
  explicit TDataSet(TComponent* owner);
  // Runs whatever the dataset reads; throws EDatabaseError with the engine's error.
  virtual TResultRows ReadRows() = 0;

 private:
  friend class TField;
  std::vector<TField*> persistentFields_;  // in the order of their definitions
  std::vector<TField*> defaultFields_;     // made at Open when there is no persistent field
  TResultRows rows_;
  int current_ = 0;
  bool eof_ = true;
  bool active_ = false;

  const std::vector<TField*>& Visible() const;
  void AddField(TField* field) { persistentFields_.push_back(field); }
  void RemoveField(TField* field);
  void BindFields();
  void ReleaseDefaultFields();
};

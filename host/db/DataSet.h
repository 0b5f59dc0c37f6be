#pragma once
// Datasets with a client-side cursor: Open reads every row of the result into memory, so that no
// dataset keeps its connection busy while it stays open; OpenForward walks the rows once as they
// are read, holding a few of them at a time. Fields read the current row.
#include <cstdint>
#include <memory>
#include <vector>

#include "db/FieldTypes.h"
#include "db/RowStore.h"
#include "rtl/Variant.h"
#include "vcl/Classes.h"

class TField;

// What a dataset reads when it opens: its columns, then every row's values, row after row.
struct TResultRows {
  std::vector<AnsiString> columns;
  std::vector<TFieldType> columnTypes;
  TRowStore values;

  int RowCount() const {
    return columns.empty() ? 0 : static_cast<int>(values.CellCount() / columns.size());
  }
};

// The rows of a result as they are read, a chunk at a time.
class TRowFeed {
 public:
  virtual ~TRowFeed() = default;
  // The next chunk's values into rows, in place of those it holds, and the columns too with the
  // first chunk; waits for it as for a statement (BusyWait.h). False once no more come, rows as
  // it was. Throws what reading them throws.
  virtual bool Next(TResultRows& rows) = 0;
};

class TDataSet : public TComponent {
  VCL_DECLARE_CLASS(TDataSet)
 public:
  ~TDataSet() override;

  // Reads the rows and stands on the first. Throws EDatabaseError and stays closed when the rows
  // cannot be read or a persistent field finds no column of its name.
  void Open();
  // Opens the result for one walk from its first row to its last: the rows arrive as they are
  // read, while the walk goes on, and the rows walked past are released. RecNo, SetRecNo and
  // RecordCount see the rows in hand; First throws once the walk has left its first rows; Next
  // throws what reading the rows throws (EDatabaseError, EAbort when the person cancels). Throws
  // as Open does.
  void OpenForward();
  // Opens the result's columns with no row, the fields made as Open makes them: what the rows
  // would be, without running what reads them. Throws as Open does.
  void OpenColumns();
  void Close();
  bool Active() const { return active_; }

  void First();
  void Next();
  // Makes the row before the current one current, the last row from past the end; stays on the
  // first row. A forward walk goes back one row at most.
  void Prior();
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

  // The current row's value in a column of the result; fields read through it. The value stays
  // until the current row changes.
  const Variant& CurrentValue(int column) const;
  // The same as text (Variant::AsText), a text read without making it a Variant.
  AnsiString CurrentText(int column) const;
  // The bytes of the current row's text in a column, without a copy, valid while the dataset
  // stays open; false, text as it was, for a value held otherwise (a number, a date, a null).
  bool CurrentTextBytes(int column, std::string_view& text) const;

 protected:
  explicit TDataSet(TComponent* owner);
  // Runs whatever the dataset reads; throws EDatabaseError with the engine's error.
  virtual TResultRows ReadRows() = 0;
  // The rows for a forward walk as they are read; all of them at once by default (ReadRows).
  virtual std::unique_ptr<TRowFeed> ReadForward();
  // The columns of the result with no row; all of the rows read by default (ReadRows), the
  // values left out.
  virtual TResultRows ReadColumns();

 private:
  friend class TField;
  std::vector<TField*> persistentFields_;  // in the order of their definitions
  std::vector<TField*> defaultFields_;     // made at Open when there is no persistent field
  TResultRows rows_;
  std::unique_ptr<TRowFeed> feed_;  // in a forward walk, until the last rows are in hand
  std::vector<Variant> before_;     // in a forward walk, the row before the rows in hand
  // The current row's values read so far: a column's value is valid when its stamp is rowStamp_.
  mutable std::vector<Variant> shown_;
  mutable std::vector<std::uint64_t> shownStamps_;
  std::uint64_t rowStamp_ = 1;
  int current_ = 0;
  bool onBefore_ = false;  // the current row is before_
  bool walked_ = false;    // a forward walk has left its first rows
  bool eof_ = true;
  bool active_ = false;

  void Activate(TResultRows rows, std::unique_ptr<TRowFeed> feed);
  // In a forward walk: the next rows in hand, the last row of those before kept; false at the end.
  bool TakeRows();
  // Forgets the current row's values read, once another row is current.
  void RowMoved();

  const std::vector<TField*>& Visible() const;
  void AddField(TField* field) { persistentFields_.push_back(field); }
  void RemoveField(TField* field);
  void BindFields();
  void ReleaseDefaultFields();
};

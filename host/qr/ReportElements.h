#pragma once
// What the bands of a report print: fixed texts, the current row's fields, totals, the values that
// the report query's parameters took, the page number and the print date. Positions and sizes are
// in points (1/72 inch) from the top left corner of the element's band.
#include "qr/ReportValue.h"
#include "rtl/Variant.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class TField;
class TReportBand;
class TReportTotal;

enum class TTextAlignment { taLeftJustify, taRightJustify, taCenter };

// What an element reads while its band is laid out on a page.
class TReportContext {
 public:
  // The current row's field of that name; throws EDatabaseError when the result has none.
  virtual const TField& Field(const AnsiString& fieldName) const = 0;
  // The value the report query took for the parameter; null when the query has no such parameter.
  virtual Variant ParamValue(const AnsiString& name) const = 0;
  // What the total has summed or counted so far in its band's group.
  virtual double TotalValue(const TReportTotal& total) const = 0;
  virtual int PageNumber() const = 0;
  // The report's page count; 0 until every page is laid out.
  virtual int PageCount() const = 0;
  virtual TDateTime PrintedAt() const = 0;
  virtual AnsiString ReportTitle() const = 0;

 protected:
  ~TReportContext() = default;
};

class TReportElement : public TComponent {
  VCL_DECLARE_CLASS(TReportElement)
 public:
  ~TReportElement() override;

  int Left() const { return left_; }
  void SetLeft(int value) { left_ = value; }
  int Top() const { return top_; }
  void SetTop(int value) { top_ = value; }
  int Width() const { return width_; }
  void SetWidth(int value) { width_ = value; }
  int Height() const { return height_; }
  void SetHeight(int value) { height_ = value; }
  TTextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TTextAlignment value) { alignment_ = value; }
  AnsiString FontName() const { return fontName_; }
  void SetFontName(const AnsiString& value) { fontName_ = value; }
  // In points.
  int FontSize() const { return fontSize_; }
  void SetFontSize(int value);
  const TFontStyles& FontStyle() const { return fontStyle_; }
  void SetFontStyle(const TFontStyles& value) { fontStyle_ = value; }
  // Prints only where its group header repeats at the top of a page that the group continues on,
  // as a "(continuação)" mark.
  bool ContinuedOnly() const { return continuedOnly_; }
  void SetContinuedOnly(bool value) { continuedOnly_ = value; }

  TReportBand* Band() const { return band_; }
  // An element stands inside a band.
  void SetParentComponent(TComponent* parent) override;

  // What the element prints for the context's row and page, and its text.
  virtual TReportValue Value(const TReportContext& context) const = 0;
  AnsiString Text(const TReportContext& context) const { return Value(context).Printed(); }
  // True when what it prints needs the report's page count, known once every page is laid out.
  virtual bool NeedsPageCount() const { return false; }

 protected:
  explicit TReportElement(TComponent* owner) : TComponent(owner) {}

 private:
  friend class TReportBand;
  TReportBand* band_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 100, height_ = 12;
  TTextAlignment alignment_ = TTextAlignment::taLeftJustify;
  AnsiString fontName_ = "Arial";
  int fontSize_ = 9;
  TFontStyles fontStyle_;
  bool continuedOnly_ = false;
};

// A fixed text. The caption of a count follows its number: when CountOf names a total of the
// report and that total is 1, SingularCaption prints in place of Caption ("1 serviço",
// "2 serviços").
class TReportLabel : public TReportElement {
  VCL_DECLARE_CLASS(TReportLabel)
 public:
  explicit TReportLabel(TComponent* owner) : TReportElement(owner) {}
  AnsiString Caption() const { return caption_; }
  void SetCaption(const AnsiString& value) { caption_ = value; }
  AnsiString CountOf() const { return countOf_; }
  void SetCountOf(const AnsiString& value) { countOf_ = value; }
  AnsiString SingularCaption() const { return singularCaption_; }
  void SetSingularCaption(const AnsiString& value) { singularCaption_ = value; }
  // The total that CountOf names; null when it names none, or no total.
  const TReportTotal* CountTotal() const;
  TReportValue Value(const TReportContext& context) const override;

 private:
  AnsiString caption_;
  AnsiString countOf_;
  AnsiString singularCaption_;
};

// A field of the current row. A number prints in the Brazilian form with Decimals decimals (its
// own decimals when Decimals is below 0), and so does a text that holds a number when Decimals is
// given; a date, and a text that holds an ISO date, print as dd/mm/yyyy.
class TReportField : public TReportElement {
  VCL_DECLARE_CLASS(TReportField)
 public:
  explicit TReportField(TComponent* owner) : TReportElement(owner) {}
  AnsiString FieldName() const { return fieldName_; }
  void SetFieldName(const AnsiString& value) { fieldName_ = value; }
  int Decimals() const { return decimals_; }
  void SetDecimals(int value) { decimals_ = value; }
  TReportValue Value(const TReportContext& context) const override;

 private:
  AnsiString fieldName_;
  int decimals_ = -1;
};

enum class TTotalKind { tkSum, tkCount };

// The sum of a field, or the count of rows, over the rows of its band's group: a group footer's
// group, the summary's whole report. A count with a field counts the rows where it is not null.
class TReportTotal : public TReportElement {
  VCL_DECLARE_CLASS(TReportTotal)
 public:
  explicit TReportTotal(TComponent* owner) : TReportElement(owner) {}
  AnsiString FieldName() const { return fieldName_; }
  void SetFieldName(const AnsiString& value) { fieldName_ = value; }
  TTotalKind Kind() const { return kind_; }
  void SetKind(TTotalKind value) { kind_ = value; }
  int Decimals() const { return decimals_; }
  void SetDecimals(int value) { decimals_ = value; }
  // What the context's current row adds to the total.
  double RowValue(const TReportContext& context) const;
  TReportValue Value(const TReportContext& context) const override;

 private:
  AnsiString fieldName_;
  TTotalKind kind_ = TTotalKind::tkSum;
  int decimals_ = -1;
};

// The value that a parameter of the report query took, after Caption. When AllParam names the
// "all" marker of the parameter's pair and the marker took "T", AllCaption prints instead of the
// value.
class TReportParameter : public TReportElement {
  VCL_DECLARE_CLASS(TReportParameter)
 public:
  explicit TReportParameter(TComponent* owner) : TReportElement(owner) {}
  AnsiString ParamName() const { return paramName_; }
  void SetParamName(const AnsiString& value) { paramName_ = value; }
  AnsiString Caption() const { return caption_; }
  void SetCaption(const AnsiString& value) { caption_ = value; }
  AnsiString AllParam() const { return allParam_; }
  void SetAllParam(const AnsiString& value) { allParam_ = value; }
  AnsiString AllCaption() const { return allCaption_; }
  void SetAllCaption(const AnsiString& value) { allCaption_ = value; }
  TReportValue Value(const TReportContext& context) const override;

 private:
  AnsiString paramName_;
  AnsiString caption_;
  AnsiString allParam_;
  AnsiString allCaption_;
};

enum class TSystemData { sdPageNumber, sdDate, sdDateTime, sdTitle };

// The page number, the date (and time) the report was run, or the report's title, after Caption.
// With ShowPageCount the page number is followed by the page count: "Página 2 de 48".
class TReportSystemData : public TReportElement {
  VCL_DECLARE_CLASS(TReportSystemData)
 public:
  explicit TReportSystemData(TComponent* owner) : TReportElement(owner) {}
  TSystemData Data() const { return data_; }
  void SetData(TSystemData value) { data_ = value; }
  AnsiString Caption() const { return caption_; }
  void SetCaption(const AnsiString& value) { caption_ = value; }
  bool ShowPageCount() const { return showPageCount_; }
  void SetShowPageCount(bool value) { showPageCount_ = value; }
  TReportValue Value(const TReportContext& context) const override;
  bool NeedsPageCount() const override;

 private:
  TSystemData data_ = TSystemData::sdPageNumber;
  AnsiString caption_;
  bool showPageCount_ = false;
};

/*
 * Turns what a report's elements refer to into printable values, and publishes their properties by
 * name so that a definition can set them. Each Value takes the row, parameters, totals and page
 * from the TReportContext it is given and changes nothing in the element. Totals work in two
 * steps: RowValue tells what one row adds, and Value prints what the context has accumulated. An
 * element joins its band through SetParentComponent and leaves it in its destructor.
 */
#include "qr/ReportElements.h"

#include "db/Fields.h"
#include "qr/ReportBands.h"
#include "rtl/BrazilianFormat.h"
#include "rtl/NumberText.h"
#include "vcl/Properties.h"

namespace {
// A text that holds a number is one when decimals are given.
TReportValue NumberOrText(AnsiString text, int decimals) {
  // With decimals left at -1 a text is never parsed, so a code such as "00123" keeps its leading
  // zeros.
  if (decimals >= 0 && !text.IsEmpty()) {
    if (const std::optional<double> number = ParseDecimal(text.bytes())) {
      return TReportValue::Number(*number, decimals);
    }
  }
  return TReportValue::Text(std::move(text));
}

// A fixed-length column's padding is no part of what prints: "C1" and not "C1" and 19 blanks.
TReportValue FieldValue(const TField& field, int decimals) {
  // Nulls leave here, before the field is asked for its data, with a default-made value.
  if (field.IsNull()) return {};
  if (field.DataType() == TFieldType::ftFloat) {
    return TReportValue::Number(field.AsFloat(), decimals);
  }
  if (field.AsVariant().IsDateTime()) return TReportValue::Date(field.AsVariant().AsDateTime());
  AnsiString text = field.AsString().TrimRight();
  TDateTime date;
  // Tried before the number and whatever decimals says: a text column that holds 2024-03-05 prints
  // as 05/03/2024.
  if (ParseIsoDate(text, date)) return TReportValue::Date(date);
  return NumberOrText(std::move(text), decimals);
}

// Parameters have no Decimals property, so a number is formatted with -1, the value that a field's
// Decimals has by default.
AnsiString ValueText(const Variant& value) {
  return value.IsNumber() ? FormatNumber(value.AsNumber(), -1) : value.AsText();
}
}  // namespace

// The table is a local static, built on the first call; asking for the base's StaticClass in its
// initialiser has the base's table built first. The creator is null because Value is pure virtual
// here, so no plain TReportElement can be made.
const TMetaClass& TReportElement::StaticClass() {
  static const TMetaClass meta(
      "TReportElement", &TComponent::StaticClass(), nullptr, [](TMetaClass& m) {
        using E = TReportElement;
        m.Property("Left", props::Int(&E::Left, &E::SetLeft));
        m.Property("Top", props::Int(&E::Top, &E::SetTop));
        m.Property("Width", props::Int(&E::Width, &E::SetWidth));
        m.Property("Height", props::Int(&E::Height, &E::SetHeight));
        // The list holds names without values, so its order must stay that of TTextAlignment's
        // enumerators.
        m.Property("Alignment", props::Enum(&E::Alignment, &E::SetAlignment,
                                            {"taLeftJustify", "taRightJustify", "taCenter"}));
        m.Property("Font.Name", props::Text(&E::FontName, &E::SetFontName));
        m.Property("Font.Size", props::Int(&E::FontSize, &E::SetFontSize));
        m.Property(
            "Font.Style",
            [](TComponent& c, const TDfmValue& v, TReader&) {
              // Checked first because names is what a Set value carries; another kind is refused
              // instead of being taken as no styles.
              if (v.kind != TDfmValue::Kind::Set)
                throw EReadError("a set of font styles was expected");
              static_cast<E&>(c).SetFontStyle(FontStylesFromNames(v.names));
            },
            [](const TComponent& c) {
              return FontStylesToString(static_cast<const E&>(c).FontStyle());
            });
        m.Property("ContinuedOnly", props::Bool(&E::ContinuedOnly, &E::SetContinuedOnly));
      });
  return meta;
}

// Takes the element off its band, so that the band does not keep a pointer to a destroyed object.
// band_ is null for an element that never joined one.
TReportElement::~TReportElement() {
  if (band_) band_->RemoveElement(this);
}

void TReportElement::SetFontSize(int value) {
  // Refused before the assignment, so a bad size leaves the former one, 9 at first, in place.
  if (value <= 0) throw EReadError("A font size is a number of points above 0");
  fontSize_ = value;
}

void TReportElement::SetParentComponent(TComponent* parent) {
  // The cast gives null for a null parent as well as for a component of another class, so both end
  // in the error below.
  auto* band = dynamic_cast<TReportBand*>(parent);
  if (!band) throw EReadError(ClassName() + " " + Name() + " stands inside a band");
  band->AddElement(this);
}

const TMetaClass& TReportLabel::StaticClass() {
  static const TMetaClass meta(
      "TReportLabel", &TReportElement::StaticClass(), &CreateComponent<TReportLabel>,
      [](TMetaClass& m) {
        m.Property("Caption", props::Text(&TReportLabel::Caption, &TReportLabel::SetCaption));
        m.Property("CountOf", props::Text(&TReportLabel::CountOf, &TReportLabel::SetCountOf));
        m.Property("SingularCaption",
                   props::Text(&TReportLabel::SingularCaption, &TReportLabel::SetSingularCaption));
      });
  return meta;
}

// Looks the name up on each call instead of keeping a pointer, so the total may be created after
// the label that names it. A component of that name which is no TReportTotal gives null too.
const TReportTotal* TReportLabel::CountTotal() const {
  if (countOf_.IsEmpty() || !Owner()) return nullptr;
  return dynamic_cast<const TReportTotal*>(Owner()->FindComponent(countOf_));
}

TReportValue TReportLabel::Value(const TReportContext& context) const {
  const TReportTotal* count = CountTotal();
  // Only a total of exactly 1 takes the singular: 0 and 2 print Caption. The context is not asked
  // for a total when CountTotal gives null.
  return TReportValue::Text(count && context.TotalValue(*count) == 1 ? singularCaption_ : caption_);
}

const TMetaClass& TReportField::StaticClass() {
  static const TMetaClass meta(
      "TReportField", &TReportElement::StaticClass(), &CreateComponent<TReportField>,
      [](TMetaClass& m) {
        m.Property("FieldName", props::Text(&TReportField::FieldName, &TReportField::SetFieldName));
        m.Property("Decimals", props::Int(&TReportField::Decimals, &TReportField::SetDecimals));
      });
  return meta;
}

TReportValue TReportField::Value(const TReportContext& context) const {
  return FieldValue(context.Field(fieldName_), decimals_);
}

const TMetaClass& TReportTotal::StaticClass() {
  static const TMetaClass meta(
      "TReportTotal", &TReportElement::StaticClass(), &CreateComponent<TReportTotal>,
      [](TMetaClass& m) {
        m.Property("FieldName", props::Text(&TReportTotal::FieldName, &TReportTotal::SetFieldName));
        m.Property("Kind",
                   props::Enum(&TReportTotal::Kind, &TReportTotal::SetKind, {"tkSum", "tkCount"}));
        m.Property("Decimals", props::Int(&TReportTotal::Decimals, &TReportTotal::SetDecimals));
      });
  return meta;
}

double TReportTotal::RowValue(const TReportContext& context) const {
  // Must come before the field is fetched: with no field name there is nothing to look up, and
  // Field throws for a name the result lacks.
  if (kind_ == TTotalKind::tkCount && fieldName_.IsEmpty()) return 1;
  const TField& field = context.Field(fieldName_);
  // A null adds 0 to either kind: the rows 10, null and 5 sum to 15 and count as 2.
  if (field.IsNull()) return 0;
  return kind_ == TTotalKind::tkCount ? 1 : field.AsFloat();
}

TReportValue TReportTotal::Value(const TReportContext& context) const {
  return TReportValue::Number(context.TotalValue(*this), decimals_);
}

const TMetaClass& TReportParameter::StaticClass() {
  static const TMetaClass meta(
      "TReportParameter", &TReportElement::StaticClass(), &CreateComponent<TReportParameter>,
      [](TMetaClass& m) {
        using P = TReportParameter;
        m.Property("ParamName", props::Text(&P::ParamName, &P::SetParamName));
        m.Property("Caption", props::Text(&P::Caption, &P::SetCaption));
        m.Property("AllParam", props::Text(&P::AllParam, &P::SetAllParam));
        m.Property("AllCaption", props::Text(&P::AllCaption, &P::SetAllCaption));
      });
  return meta;
}

TReportValue TReportParameter::Value(const TReportContext& context) const {
  if (!allParam_.IsEmpty() && context.ParamValue(allParam_).AsText() == "T") {
    return TReportValue::Text(caption_ + allCaption_);
  }
  return TReportValue::Text(caption_ + ValueText(context.ParamValue(paramName_)));
}

const TMetaClass& TReportSystemData::StaticClass() {
  static const TMetaClass meta(
      "TReportSystemData", &TReportElement::StaticClass(), &CreateComponent<TReportSystemData>,
      [](TMetaClass& m) {
        using S = TReportSystemData;
        m.Property("Data", props::Enum(&S::Data, &S::SetData,
                                       {"sdPageNumber", "sdDate", "sdDateTime", "sdTitle"}));
        m.Property("Caption", props::Text(&S::Caption, &S::SetCaption));
        m.Property("ShowPageCount", props::Bool(&S::ShowPageCount, &S::SetShowPageCount));
      });
  return meta;
}

// ShowPageCount alone is not enough: with a date or the title chosen the count is not printed, so
// the flag has no effect.
bool TReportSystemData::NeedsPageCount() const {
  return data_ == TSystemData::sdPageNumber && showPageCount_;
}

TReportValue TReportSystemData::Value(const TReportContext& context) const {
  switch (data_) {
    case TSystemData::sdPageNumber:
      // PageCount is 0 until every page is laid out, so page 2 read too early would give "2 de 0";
      // NeedsPageCount tells which elements depend on it.
      return TReportValue::Text(
          caption_ + IntToStr(context.PageNumber()) +
          (showPageCount_ ? AnsiString(" de ") + IntToStr(context.PageCount()) : AnsiString()));
    case TSystemData::sdDate:
      return TReportValue::Text(caption_ + context.PrintedAt().DateString());
    case TSystemData::sdDateTime:
      return TReportValue::Text(caption_ + context.PrintedAt().DateTimeString());
    case TSystemData::sdTitle:
      return TReportValue::Text(caption_ + context.ReportTitle());
  }
  // Reached only when data_ holds none of the four enumerators.
  return TReportValue::Text(caption_);
}

/*
 * Each maker sets the kind and the fields that kind uses and leaves the rest at their defaults, so
 * Printed chooses what to format from the kind alone.
 */
#include "qr/ReportValue.h"

#include "rtl/BrazilianFormat.h"

TReportValue TReportValue::Text(AnsiString text) {
  TReportValue value;
  if (!text.IsEmpty()) {
    value.kind = TKind::vkText;
    value.text = std::move(text);
  }
  return value;
}

TReportValue TReportValue::Number(double number, int decimals) {
  TReportValue value;
  value.kind = TKind::vkNumber;
  value.number = number;
  value.decimals = decimals;
  return value;
}

TReportValue TReportValue::Date(TDateTime date) {
  TReportValue value;
  value.kind = TKind::vkDate;
  value.date = date;
  return value;
}

AnsiString TReportValue::Printed() const {
  switch (kind) {
    case TKind::vkEmpty:
      return {};
    case TKind::vkText:
      return text;
    case TKind::vkNumber:
      return FormatNumber(number, decimals);
    case TKind::vkDate:
      return date.DateTimeString();
  }
  // Every named kind has returned above; this covers a value outside the enumeration.
  return {};
}

/*
 * Answers today's date from one process-wide override when it is set, else from the machine's
 * calendar.
 */
#include "rtl/Clock.h"

#include <QDate>

namespace {
TDateTime fixedToday = TDateTime::Null();
}  // namespace

TDateTime Today() {
  if (!fixedToday.IsNull()) return fixedToday;
  const QDate today = QDate::currentDate();
  return TDateTime::EncodeDate(today.year(), today.month(), today.day());
}

void FixToday(TDateTime day) {
  fixedToday = day;
}

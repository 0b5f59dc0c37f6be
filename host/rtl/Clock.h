#pragma once
// Today's date as the product counts periods from it: the machine's local day, or the day that the
// session fixed (to run a period as of another day).
#include "rtl/DateTime.h"

TDateTime Today();
// From now on Today() is that day; a null date-time goes back to the machine's day.
void FixToday(TDateTime day);

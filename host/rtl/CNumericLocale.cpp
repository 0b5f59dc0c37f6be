#include "rtl/CNumericLocale.h"

#include <new>

namespace {
// The thread's locale with the C locale's numbers; the C locale always exists, so only memory can
// be short.
locale_t WithCNumbers(locale_t current) {
  const locale_t copy = duplocale(current);
  if (!copy) throw std::bad_alloc();
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "C", copy);
  if (!numeric) {
    freelocale(copy);
    throw std::bad_alloc();
  }
  return numeric;
}
}  // namespace

TCNumericLocale::TCNumericLocale() : numeric_(WithCNumbers(uselocale(nullptr))) {
  previous_ = uselocale(numeric_);
}

TCNumericLocale::~TCNumericLocale() {
  uselocale(previous_);
  freelocale(numeric_);
}

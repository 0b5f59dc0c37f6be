#include "rtl/ThreadCLocale.h"

#include <new>

namespace {
// The thread's locale with those categories of the C locale; the C locale always exists, so only
// memory can be short.
locale_t WithCCategories(locale_t current, int categories) {
  const locale_t copy = duplocale(current);
  if (!copy) throw std::bad_alloc();
  const locale_t changed = newlocale(categories, "C", copy);
  if (!changed) {
    freelocale(copy);
    throw std::bad_alloc();
  }
  return changed;
}
}  // namespace

TThreadCLocale::TThreadCLocale(int categories)
    : locale_(WithCCategories(uselocale(nullptr), categories)) {
  previous_ = uselocale(locale_);
}

TThreadCLocale::~TThreadCLocale() {
  uselocale(previous_);
  freelocale(locale_);
}

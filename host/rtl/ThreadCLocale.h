#pragma once
// Categories of the C locale for the calling thread while the object lives, the rest of its
// locale kept, around a C library that follows the locale where it must not: libxlsxwriter writes
// the numbers of its XML with "%.16G" (LC_NUMERIC: a decimal comma under pt_BR), and the Firebird
// client reads its configuration with the locale's letter cases (LC_CTYPE: under tr_TR it takes
// "$(dir_secDb)" in databases.conf for an illegal line). Other threads keep the process's locale.
#include <locale.h>

class TThreadCLocale {
 public:
  // categories: LC_NUMERIC_MASK, LC_CTYPE_MASK, ...
  explicit TThreadCLocale(int categories);
  ~TThreadCLocale();
  TThreadCLocale(const TThreadCLocale&) = delete;
  TThreadCLocale& operator=(const TThreadCLocale&) = delete;

 private:
  locale_t locale_;
  locale_t previous_;
};

#pragma once
// The C locale's numbers (LC_NUMERIC) for the calling thread while the object lives, the rest of
// its locale kept, for a C library that writes a file format through the printf family:
// libxlsxwriter writes the numbers of its XML with "%.16G", which takes the locale's decimal
// comma. Other threads keep the process's locale.
#include <locale.h>

class TCNumericLocale {
 public:
  TCNumericLocale();
  ~TCNumericLocale();
  TCNumericLocale(const TCNumericLocale&) = delete;
  TCNumericLocale& operator=(const TCNumericLocale&) = delete;

 private:
  locale_t numeric_;
  locale_t previous_;
};

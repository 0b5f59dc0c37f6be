#pragma once
// The process's locale for a test, set as the toolkit sets it from LANG when the application
// starts (setlocale(LC_ALL, ...)), and the one before it given back at the end. A locale that the
// system lacks throws, failing the test: scripts/deps generates them.
#include <string>
#include <vector>

class TProcessLocale {
 public:
  explicit TProcessLocale(const std::string& name);
  ~TProcessLocale();
  TProcessLocale(const TProcessLocale&) = delete;
  TProcessLocale& operator=(const TProcessLocale&) = delete;

 private:
  std::string previous_;
};

// The locales that outputs are compared under: C.UTF-8; the users' pt_BR.UTF-8, with a decimal
// comma; tr_TR.UTF-8, with a decimal comma too and letter cases of its own (its small letter of
// 'I' is no 'i').
const std::vector<std::string>& TestLocales();

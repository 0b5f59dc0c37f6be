/*
 * Switches the whole process's C locale for an object's lifetime, so nested objects must end in
 * reverse order.
 */
#include "ProcessLocale.h"

#include <clocale>
#include <stdexcept>

// The old name is copied, because a later setlocale may overwrite the returned text.
TProcessLocale::TProcessLocale(const std::string& name)
    : previous_(std::setlocale(LC_ALL, nullptr)) {
  // A refused locale changes nothing, so throwing here leaves nothing to restore.
  if (!std::setlocale(LC_ALL, name.c_str())) {
    throw std::runtime_error("the locale " + name +
                             " is not installed here (scripts/deps generates it)");
  }
}

TProcessLocale::~TProcessLocale() {
  std::setlocale(LC_ALL, previous_.c_str());
}

const std::vector<std::string>& TestLocales() {
  static const std::vector<std::string> locales = {"C.UTF-8", "pt_BR.UTF-8", "tr_TR.UTF-8"};
  return locales;
}

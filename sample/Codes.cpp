/*
 * Formats item numbers as decimal codes of a fixed width and refuses numbers that do not fit.
 */
#include "Codes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sample {

QString ZeroPadded(int number, int width) {
  const QString digits = QString::number(number);
  // A minus sign would end up behind the padding zeros.
  if (number < 0 || digits.size() > width) {
    throw std::logic_error("sample code " + digits.toStdString() + " does not fit " +
                           std::to_string(width) + " digits");
  }
  return digits.rightJustified(width, QLatin1Char('0'));
}

int CustomerCodeWidth(int customers) {
  // 250 customers give 6, 1234567 give 7.
  return std::max(6, static_cast<int>(std::to_string(customers).size()));
}

}  // namespace sample

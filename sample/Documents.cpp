/*
 * Cuts a 64-bit number down to decimal digits, appends two modulo-11 check digits and turns the
 * result into text. The second check digit also covers the first, so they must be appended in this
 * order.
 */
#include "Documents.h"

#include <vector>

namespace sample {
namespace {

// The most significant digit comes first, with leading zeros; digits beyond count are dropped:
// 12345 with count 3 gives 3, 4, 5.
std::vector<int> Digits(std::uint64_t value, int count) {
  std::vector<int> digits(static_cast<std::size_t>(count));
  for (int i = count - 1; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = static_cast<int>(value % 10);
    value /= 10;
  }
  return digits;
}

// Modulo-11 check digit over the digits with the weights, as both numbers define it.
int CheckDigit(const std::vector<int>& digits, const std::vector<int>& weights) {
  int sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) sum += digits[i] * weights[i];
  const int rest = sum % 11;
  // A sum of 162 leaves 8 and gives 3. Rests 0 and 1 give 0, because 11 - rest would have two
  // digits.
  return rest < 2 ? 0 : 11 - rest;
}

QString Text(const std::vector<int>& digits) {
  QString text;
  text.reserve(static_cast<qsizetype>(digits.size()));
  for (int digit : digits) text.append(QChar(static_cast<char16_t>(u'0' + digit)));
  return text;
}

}  // namespace

QString LegalPersonNumber(std::uint64_t root) {
  // Appends the establishment: root 12345678 becomes 123456780001.
  std::vector<int> digits = Digits((root % 100000000) * 10000 + 1, 12);
  digits.push_back(CheckDigit(digits, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
  digits.push_back(CheckDigit(digits, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
  return Text(digits);
}

QString NaturalPersonNumber(std::uint64_t base) {
  std::vector<int> digits = Digits(base % 1000000000, 9);
  digits.push_back(CheckDigit(digits, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
  digits.push_back(CheckDigit(digits, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
  return Text(digits);
}

}  // namespace sample

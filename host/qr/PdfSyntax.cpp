/*
 * Turns numbers, 16-bit codes and text into PDF tokens appended to the caller's string; numbers
 * pass through integers, so no exponent form appears.
 */
#include "qr/PdfSyntax.h"

#include <charconv>
#include <cmath>

void AppendInteger(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void AppendNumber(std::string& out, double value) {
  // Rounding comes first, so a carry reaches the integer part: 1.9999999 prints as 2, and
  // -0.0000001 becomes 0 without a minus sign.
  long long millionths = std::llround(value * 1000000);
  if (millionths < 0) {
    out += '-';
    millionths = -millionths;
  }
  AppendInteger(out, millionths / 1000000);
  int decimals = static_cast<int>(millionths % 1000000);
  if (decimals == 0) return;
  char fraction[7] = {'.'};
  for (int digit = 6; digit >= 1; --digit, decimals /= 10) {
    fraction[digit] = static_cast<char>('0' + decimals % 10);
  }
  // Since decimals was not zero, trimming stops at a digit before it can reach the point:
  // ".500000" becomes ".5".
  int length = 7;
  while (fraction[length - 1] == '0') --length;
  out.append(fraction, static_cast<std::size_t>(length));
}

void AppendHex4(std::string& out, unsigned value) {
  static const char* const kDigits = "0123456789ABCDEF";
  const char hex[4] = {kDigits[(value >> 12) & 15], kDigits[(value >> 8) & 15],
                       kDigits[(value >> 4) & 15], kDigits[value & 15]};
  out.append(hex, 4);
}

std::string PdfTextString(const QString& text) {
  std::string out = "<FEFF";
  for (const QChar c : text) AppendHex4(out, c.unicode());
  out += '>';
  return out;
}

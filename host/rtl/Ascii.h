#pragma once
// The letters and digits of ASCII, the same in every locale: <cctype> follows the process's
// locale (in tr_TR tolower('I') is no 'i'), and a byte of Windows-1252 text is no character of
// the locale.

namespace Ascii {
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsLetterOrDigit(char c) {
  return IsLetter(c) || IsDigit(c);
}
// 'A' to 'Z' in lower case; every other byte as it is.
constexpr char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// 'a' to 'z' in capitals; every other byte as it is.
constexpr char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace Ascii

#pragma once
// The Windows-1252 code page: conversion of its bytes to and from Unicode, and its letter case.
#include <string>
#include <string_view>

namespace Win1252 {
// Unicode code point of a byte; 0xFFFD for the five bytes the code page leaves undefined.
char32_t ToUnicode(unsigned char byte);
// The byte of a code point, or '?' when the code page has none.
char FromUnicode(char32_t codePoint);
std::string ToUtf8(std::string_view bytes);
// The bytes in UTF-8 after what out holds.
void AppendUtf8(std::string& out, std::string_view bytes);
std::string FromUtf8(std::string_view utf8);
char ToUpper(char c);
}  // namespace Win1252

#pragma once
// The Windows-1252 code page: conversion of its bytes to and from Unicode, and its letter case.
#include <string>
#include <string_view>

namespace Win1252 {
// Unicode code point of a byte; 0xFFFD for the five bytes the code page leaves undefined.
char32_t ToUnicode(unsigned char byte);
// Whether the code page has a byte for the code point.
bool Has(char32_t codePoint);
// The byte of a code point, or '?' when the code page has none.
char FromUnicode(char32_t codePoint);
std::string ToUtf8(std::string_view bytes);
// The bytes in UTF-8 after what out holds.
void AppendUtf8(std::string& out, std::string_view bytes);
// The bytes of a UTF-8 text: '?' for each character that the code page has no byte for, and for
// each byte that is not UTF-8.
std::string FromUtf8(std::string_view utf8);
// The same into bytes; false when the text held such a character or byte.
bool FromUtf8Exactly(std::string_view utf8, std::string& bytes);
// The same after what bytes holds.
bool AppendFromUtf8Exactly(std::string& bytes, std::string_view utf8);
char ToUpper(char c);
// The letter in lower case and without its accent ("\xC1" and "\xE1" become "a", "\xC7" "c"): how
// lists compare what a person types with what they show. Other bytes stay as they are.
char Fold(char c);
// The bytes folded after what out holds.
void AppendFolded(std::string& out, std::string_view bytes);
}  // namespace Win1252

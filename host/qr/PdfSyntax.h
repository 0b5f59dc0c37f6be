#pragma once
// The pieces of PDF syntax the PDF writer appends to what it writes: numbers, written without a
// locale and without a text object of their own, and text strings.
#include <QString>
#include <string>

// A number with at most six decimals, without trailing zeros ("12.5", "-3", "0.015625"): a
// painter's places, in 64ths of a point, are written exactly.
void AppendNumber(std::string& out, double value);
void AppendInteger(std::string& out, long long value);
// Four hexadecimal digits of a 16-bit value, as glyph ids and UTF-16 code units are written.
void AppendHex4(std::string& out, unsigned value);
// A text string in UTF-16 with its byte order mark, as a hexadecimal string ("<FEFF0041>").
std::string PdfTextString(const QString& text);

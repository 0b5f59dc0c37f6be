#pragma once
// What an element printed, written into a few bytes and read back exactly: a text as its number in
// a pool, a number that is a whole count of hundredths (or of another power of ten) as that count
// in as few bytes as it needs, other numbers and dates as their eight bytes.
#include <cstdint>
#include <vector>

#include "qr/ReportValue.h"
#include "qr/TextPool.h"

using TBytes = std::vector<std::uint8_t>;

// Whole numbers in as many bytes as they need, doubles in their eight; each read moves past what it
// read.
void PackUnsigned(TBytes& out, std::uint64_t value);
std::uint64_t UnpackUnsigned(const std::uint8_t*& at);
void PackSigned(TBytes& out, std::int64_t value);
std::int64_t UnpackSigned(const std::uint8_t*& at);
void PackDouble(TBytes& out, double value);
double UnpackDouble(const std::uint8_t*& at);

// A value, and the value read back from where one was written, moving past it.
void PackValue(TBytes& out, const TReportValue& value, TTextPool& texts);
TReportValue UnpackValue(const std::uint8_t*& at, const TTextPool& texts);

/*
 * Packs each report value as a tag byte and a body that the tag tells how to read. A text goes
 * into the pool and leaves its number; a number tries ScaledForm first and falls back to its eight
 * raw bytes. No length is stored, so values must be read in the order they were written, with the
 * pool that took their texts.
 */
#include "qr/PackedValues.h"

#include <cmath>
#include <cstring>

namespace {
enum TTag : std::uint8_t { tgEmpty, tgText, tgScaled, tgNumber, tgDate };

// The scale shares a byte with the decimals and has four bits there, so it could not go past 15.
constexpr int kMostScale = 9;
constexpr double kPowersOfTen[kMostScale + 1] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Bits are compared because == would take -0.0 for 0.0 and the sign would be lost.
bool SameBits(double a, double b) {
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof a);
  std::memcpy(&y, &b, sizeof b);
  return x == y;
}

// The limit is tested with a negation so that NaN fails it too, and a count under 9e15 converts to
// double exactly. 12.34 at scale 2 gives 1234, and 1234 / 100 is the same double, so it passes;
// -0.0 gives 0, which reads back as +0.0, and is refused.
bool ReadsBack(double number, int scale, std::int64_t& count) {
  const double scaled = number * kPowersOfTen[scale];
  if (!(std::fabs(scaled) < 9e15)) return false;
  count = std::llround(scaled);
  return SameBits(static_cast<double>(count) / kPowersOfTen[scale], number);
}

// A scale at which the number is a whole count that reads back to the same bits: first the
// decimals it prints with, which mostly are its own, else the smallest.
bool ScaledForm(double number, int decimals, int& scale, std::int64_t& count) {
  scale = decimals;
  // Decimals of -1 or above 9 go straight to the search; after a false return, scale and count
  // mean nothing.
  if (decimals >= 0 && decimals <= kMostScale && ReadsBack(number, scale, count)) return true;
  for (scale = 0; scale <= kMostScale; ++scale) {
    if (ReadsBack(number, scale, count)) return true;
  }
  return false;
}
}  // namespace

// Seven bits to a byte, lowest first, the high bit set on each byte but the last: 300 becomes 0xAC
// 0x02. Ten bytes are enough for 64 bits.
void PackUnsigned(TBytes& out, std::uint64_t value) {
  std::uint8_t bytes[10];
  std::size_t size = 0;
  for (; value >= 0x80; value >>= 7) bytes[size++] = static_cast<std::uint8_t>(value | 0x80);
  bytes[size++] = static_cast<std::uint8_t>(value);
  out.insert(out.end(), bytes, bytes + size);
}

// Ends at the first byte below 0x80, so at must stand where PackUnsigned began a number.
std::uint64_t UnpackUnsigned(const std::uint8_t*& at) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = *at++;
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (byte < 0x80) return value;
  }
}

// Small values of either sign in few bytes: 0, -1, 1, -2, 2... as 0, 1, 2, 3, 4...
void PackSigned(TBytes& out, std::int64_t value) {
  // The shift by 63 gives all ones for a negative value and zero otherwise: -2 doubles to -4, and
  // flipping every bit gives 3. Doubling is done unsigned, where it cannot overflow.
  PackUnsigned(out,
               (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

std::int64_t UnpackSigned(const std::uint8_t*& at) {
  const std::uint64_t value = UnpackUnsigned(at);
  // The low bit carries the sign: 3 gives 1 ^ -1, which is -2.
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

void PackDouble(TBytes& out, double value) {
  std::uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

double UnpackDouble(const std::uint8_t*& at) {
  double value = 0;
  // Copied instead of read through a cast pointer, since the eight bytes can start at an unaligned
  // address.
  std::memcpy(&value, at, sizeof value);
  at += sizeof value;
  return value;
}

void PackValue(TBytes& out, const TReportValue& value, TTextPool& texts) {
  switch (value.kind) {
    case TReportValue::TKind::vkEmpty:
      out.push_back(tgEmpty);
      return;
    case TReportValue::TKind::vkText:
      out.push_back(tgText);
      PackUnsigned(out, texts.Add(value.text.bytes()));
      return;
    case TReportValue::TKind::vkNumber: {
      // decimals run from -1 to kMaxOwnDecimals, and share a byte with the scale.
      const auto decimals = static_cast<std::uint8_t>(value.decimals + 1);
      int scale = 0;
      std::int64_t count = 0;
      if (ScaledForm(value.number, value.decimals, scale, count)) {
        out.push_back(tgScaled);
        // Scale in the high four bits, decimals plus one in the low four: 12.34 with 2 decimals
        // gives 0x23, then the count 1234.
        out.push_back(static_cast<std::uint8_t>(decimals | scale << 4));
        PackSigned(out, count);
      } else {
        out.push_back(tgNumber);
        out.push_back(decimals);
        PackDouble(out, value.number);
      }
      return;
    }
    case TReportValue::TKind::vkDate:
      out.push_back(tgDate);
      PackDouble(out, value.date.Value());
      return;
  }
}

TReportValue UnpackValue(const std::uint8_t*& at, const TTextPool& texts) {
  switch (*at++) {
    case tgText:
      return TReportValue::Text(
          AnsiString(texts.At(static_cast<std::uint32_t>(UnpackUnsigned(at)))));
    case tgScaled: {
      const std::uint8_t both = *at++;
      const double count = static_cast<double>(UnpackSigned(at));
      return TReportValue::Number(count / kPowersOfTen[both >> 4], (both & 0x0f) - 1);
    }
    case tgNumber: {
      // Read before the call, because the order in which arguments are evaluated is not fixed and
      // both reads move at.
      const int decimals = *at++ - 1;
      return TReportValue::Number(UnpackDouble(at), decimals);
    }
    case tgDate:
      return TReportValue::Date(TDateTime(UnpackDouble(at)));
    // tgEmpty has no body and ends here.
    default:
      return {};
  }
}

/*
 * Converts between Windows-1252 bytes and Unicode code points or UTF-8, and maps letters to
 * capitals or to folded forms within the code page. Both directions share the table kHigh:
 * ToUnicode indexes it and ByteOf searches it. The UTF-8 conversions copy pure ASCII whole and
 * take other text character by character. Those into the code page write '?' where no byte fits,
 * and the Exactly forms also report it.
 */
#include "rtl/Win1252.h"

#include <cstdint>
#include <cstring>

namespace {
// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Whether every byte is below 0x80, looked at eight bytes at a time.
bool IsAscii(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    // Copied rather than read through a cast pointer, since the text may start at an unaligned
    // address. The mask is the same for every byte, so byte order does not matter.
    std::memcpy(&word, text.data() + i, 8);
    if (word & kHighBits) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

// The byte of a code point; -1 when the code page has none.
int ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    // 0xFFFD fills the slots of bytes without a character; without the second test U+FFFD itself
    // would become byte 0x81. U+20AC, at index 0, gives 0x80.
    if (kHigh[i] == cp && cp != 0xFFFD) return 0x80 + i;
  }
  return -1;
}

// Writes UTF-8 with six bits in each byte after the first: U+20AC takes the third branch and
// becomes E2 82 AC.
void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

namespace Win1252 {

char32_t ToUnicode(unsigned char byte) {
  // A byte without a character, such as 0x81, gives U+FFFD, which ByteOf does not turn back.
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

bool Has(char32_t cp) {
  return ByteOf(cp) >= 0;
}

char FromUnicode(char32_t cp) {
  const int byte = ByteOf(cp);
  return byte < 0 ? '?' : static_cast<char>(byte);
}

void AppendUtf8(std::string& out, std::string_view bytes) {
  if (IsAscii(bytes)) {
    out += bytes;
    return;
  }
  // An estimate only: a byte from 0x80 up takes two or three bytes in UTF-8, and the string still
  // grows if they are many.
  out.reserve(out.size() + bytes.size() + bytes.size() / 2 + 4);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      AppendCodePoint(out, ToUnicode(byte));
    }
  }
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  AppendUtf8(out, bytes);
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  FromUtf8Exactly(utf8, out);
  return out;
}

bool FromUtf8Exactly(std::string_view utf8, std::string& out) {
  // Cleared before the text is read, so utf8 must not be a view of out.
  out.clear();
  return AppendFromUtf8Exactly(out, utf8);
}

bool AppendFromUtf8Exactly(std::string& out, std::string_view utf8) {
  // Plain ASCII, most of what databases hold, is the same bytes in both.
  if (IsAscii(utf8)) {
    out.append(utf8);
    return true;
  }
  bool exact = true;
  out.reserve(out.size() + utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The number of bytes that follow the lead; -1 for 0x80..0xBF, which cannot start a character.
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
      out += '?';
      exact = false;
      ++i;
      continue;
    }
    // Keeps the lead's payload bits: the mask is 0x1F for one following byte, 0x0F for two and
    // 0x07 for three.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    const int byte = valid ? ByteOf(cp) : -1;
    out += byte < 0 ? '?' : static_cast<char>(byte);
    exact = exact && byte >= 0;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return exact;
}

char ToUpper(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // Small letters lie 32 above their capitals here, except 0xF7, the division sign, which stays as
  // it is. So does 0xDF (ß), below the range, as the code page has no capital for it.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  if (b == 0x9A || b == 0x9C || b == 0x9E) return static_cast<char>(b - 16);  // š œ ž
  if (b == 0xFF) return static_cast<char>(0x9F);                              // ÿ
  return c;
}

namespace {
struct TFoldTable {
  char bytes[256];
  // Starts with each byte folding to itself, then overrides the capitals A to Z and the listed
  // letters, so 0xC9 (É) and 0xE9 (é) both become 'e'. Bytes not listed, such as 0xDF, stay
  // themselves.
  constexpr TFoldTable() : bytes() {
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
    for (int b = 'A'; b <= 'Z'; ++b) bytes[b] = static_cast<char>(b + 32);
    // Each letter of the upper half with the base letter it folds to, capitals and small.
    const char* const ranges[][2] = {
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", "a"},
        {"\xC7\xE7", "c"},
        {"\xD0\xF0", "d"},
        {"\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", "e"},
        {"\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", "i"},
        {"\xD1\xF1", "n"},
        {"\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8", "o"},
        {"\x8A\x9A", "s"},
        {"\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", "u"},
        {"\xDD\xFD\xFF\x9F", "y"},
        {"\x8E\x9E", "z"},
        {"\xC6", "\xE6"},
        {"\x8C", "\x9C"},
        {"\xDE", "\xFE"},
    };
    for (const auto& range : ranges) {
      // The lists are C strings, so the terminating NUL ends the loop.
      for (const char* from = range[0]; *from; ++from)
        bytes[static_cast<unsigned char>(*from)] = range[1][0];
    }
  }
};
constexpr TFoldTable kFold;
}  // namespace

char Fold(char c) {
  return kFold.bytes[static_cast<unsigned char>(c)];
}

void AppendFolded(std::string& out, std::string_view bytes) {
  const std::size_t at = out.size();
  // Folding keeps the length, one byte for one, so the room is made at once. The resize may move
  // the buffer: bytes must not be a view of out.
  out.resize(at + bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) out[at + i] = Fold(bytes[i]);
}

}  // namespace Win1252

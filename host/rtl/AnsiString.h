#pragma once
// 8-bit text in the Windows-1252 code page: one byte a character, as the screen's texts are stored.
#include <cstddef>
#include <string>
#include <string_view>

class AnsiString {
 public:
  AnsiString() = default;
  AnsiString(const char* bytes) : data_(bytes ? bytes : "") {}
  AnsiString(std::string bytes) : data_(std::move(bytes)) {}
  AnsiString(std::string_view bytes) : data_(bytes) {}
  AnsiString(char c) : data_(1, c) {}

  // Text from UTF-8 (source literals, files, command lines); characters outside the code page
  // become '?', as an 8-bit window would show them.
  static AnsiString FromUtf8(std::string_view utf8);
  std::string ToUtf8() const;

  int Length() const { return static_cast<int>(data_.size()); }
  bool IsEmpty() const { return data_.empty(); }
  const char* c_str() const { return data_.c_str(); }
  const std::string& bytes() const { return data_; }
  // One-based, as the platform counts characters.
  char operator[](int index) const { return data_.at(static_cast<std::size_t>(index - 1)); }

  AnsiString SubString(int index, int count) const;
  AnsiString Trim() const;
  AnsiString TrimRight() const;
  // The bytes without the blanks (control characters and spaces) that end them, as TrimRight.
  static std::string_view TrimmedRight(std::string_view bytes);
  AnsiString UpperCase() const;
  // One-based position of sub, 0 when absent.
  int Pos(const AnsiString& sub) const;

  // Makes the text those bytes, in the room it holds when that is enough.
  void Assign(std::string_view bytes) { data_.assign(bytes); }

  AnsiString& operator+=(const AnsiString& other) {
    data_ += other.data_;
    return *this;
  }
  friend AnsiString operator+(AnsiString a, const AnsiString& b) { return a += b; }
  friend AnsiString operator+(const char* a, const AnsiString& b) { return AnsiString(a) += b; }
  friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.data_ == b.data_; }
  friend bool operator!=(const AnsiString& a, const AnsiString& b) { return a.data_ != b.data_; }
  friend bool operator<(const AnsiString& a, const AnsiString& b) { return a.data_ < b.data_; }

 private:
  std::string data_;
};

// Letters compared without regard to case, in the code page's own upper and lower case.
bool SameText(const AnsiString& a, const AnsiString& b);
AnsiString IntToStr(long long value);
// printf-style "%s" and "%d" placeholders, each filled by the next argument in order.
AnsiString Format(const AnsiString& pattern, std::initializer_list<AnsiString> args);

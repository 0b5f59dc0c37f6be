/*
 * Edits and compares text in which one byte is one character, leaving the code page's conversions
 * and capitals to Win1252. Callers count positions from 1 while the bytes inside are counted from
 * 0, so the methods shift by one on the way in and out. The editing methods return new texts and
 * leave their own object as it was.
 */
#include "rtl/AnsiString.h"

#include "rtl/Win1252.h"

AnsiString AnsiString::FromUtf8(std::string_view utf8) {
  return AnsiString(Win1252::FromUtf8(utf8));
}

std::string AnsiString::ToUtf8() const {
  return Win1252::ToUtf8(data_);
}

AnsiString AnsiString::SubString(int index, int count) const {
  if (index < 1) {
    // Positions before the first character use up part of the count: SubString(-1, 4) becomes
    // index 1, count 2.
    count += index - 1;
    index = 1;
  }
  // An index past the end must stop here, since substr would throw; a count that is too long is
  // merely cut.
  if (count <= 0 || index > Length()) return {};
  return AnsiString(
      data_.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

namespace {
bool IsBlank(char c) {
  // Without the unsigned cast, accented bytes would be negative where char is signed, and be
  // trimmed as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}
}  // namespace

AnsiString AnsiString::Trim() const {
  std::size_t first = 0;
  std::size_t last = data_.size();
  while (first < last && IsBlank(data_[first])) ++first;
  while (last > first && IsBlank(data_[last - 1])) --last;
  return AnsiString(data_.substr(first, last - first));
}

AnsiString AnsiString::TrimRight() const {
  return AnsiString(TrimmedRight(data_));
}

std::string_view AnsiString::TrimmedRight(std::string_view bytes) {
  while (!bytes.empty() && IsBlank(bytes.back())) bytes.remove_suffix(1);
  return bytes;
}

AnsiString AnsiString::UpperCase() const {
  std::string out = data_;
  for (char& c : out) c = Win1252::ToUpper(c);
  return AnsiString(std::move(out));
}

int AnsiString::Pos(const AnsiString& sub) const {
  const std::size_t at = data_.find(sub.data_);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

bool SameText(const AnsiString& a, const AnsiString& b) {
  const std::string& x = a.bytes();
  const std::string& y = b.bytes();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i] != y[i] && Win1252::ToUpper(x[i]) != Win1252::ToUpper(y[i])) return false;
  }
  return true;
}

AnsiString IntToStr(long long value) {
  return AnsiString(std::to_string(value));
}

AnsiString Format(const AnsiString& pattern, std::initializer_list<AnsiString> args) {
  std::string out;
  auto next = args.begin();
  const std::string& p = pattern.bytes();
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '%' && i + 1 < p.size()) {
      const char kind = p[i + 1];
      if (kind == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (kind == 's' || kind == 'd') {
        // A placeholder with no argument left prints nothing, and surplus arguments are ignored.
        if (next != args.end()) out += (next++)->bytes();
        ++i;
        continue;
      }
    }
    out += p[i];
  }
  return AnsiString(std::move(out));
}

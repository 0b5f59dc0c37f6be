/*
 * Turns a definition text into a tree of objects, properties and values by recursive descent, and
 * writes such a tree back as text. The reading methods share one cursor and one line counter: an
 * object reads its properties and child objects, a property reads its value, and a list or
 * collection reads further values or properties in turn. The first error throws EReadError, so the
 * caller gets a whole tree or none. The writers walk the same nesting with two blanks of indent a
 * level, and the accessors of a value throw when its kind does not fit what the caller asks for.
 */
#include "vcl/DfmTree.h"

#include <algorithm>
#include <limits>

#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"

namespace {
// The character classes of the definition text, whatever the locale says of other bytes.
bool IsBlank(char c) {
  // The line break is left out on purpose: SkipSpace handles it apart, because it must also count
  // the line.
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Objects, lists and collections nest at most this deep; a real definition nests a few levels,
// and the reader, the writer and the components walk the nesting recursively.
constexpr int kMaxNesting = 100;

[[noreturn]] void Fail(int line, const AnsiString& what) {
  throw EReadError("line " + IntToStr(line) + ": " + what);
}

// Holds the text by reference, so the text must outlive the parser; the tree takes copies of what
// it needs. Each reading method starts at pos_ and leaves it just past what it took.
class Parser {
 public:
  Parser(const std::string& text, int firstLine) : s_(text), line_(firstLine) {}

  TDfmObject Document() {
    SkipSpace();
    TDfmObject root = Object();
    SkipSpace();
    // Only blanks and comments may follow the root object, so a second root is an error rather
    // than being dropped.
    if (pos_ < s_.size()) Fail(line_, "text after the last 'end'");
    return root;
  }

 private:
  const std::string& s_;
  std::size_t pos_ = 0;
  int line_;
  int depth_ = 0;

  // One level of nesting while it is read.
  class TNested {
   public:
    explicit TNested(Parser& parser) : parser_(parser) {
      // Objects, lists and collections share this one count, so a list inside an object adds to
      // the object's level. The count rises before the test: level 100 is still read and level 101
      // throws.
      if (++parser_.depth_ > kMaxNesting) {
        Fail(parser_.line_,
             "the definition nests deeper than " + IntToStr(kMaxNesting) + " levels");
      }
    }
    ~TNested() { --parser_.depth_; }
    TNested(const TNested&) = delete;
    TNested& operator=(const TNested&) = delete;

   private:
    Parser& parser_;
  };

  // The end of the text reads as a zero byte, which matches none of the characters the parser
  // looks for. Loops that run until a closing character must still test AtEnd, or they would not
  // stop on an unclosed text.
  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= s_.size(); }

  // Passes over blanks, line breaks and comments from // to the end of the line. The break that
  // ends a comment is left for the next turn of the loop, so that it is counted too.
  void SkipSpace() {
    while (!AtEnd()) {
      const char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (IsBlank(c)) {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (!AtEnd() && s_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  static bool IsIdentStart(char c) { return IsLetter(c) || c == '_'; }
  static bool IsIdentChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

  // Reads a name after any blanks. With dotted set, points belong to the name, so Font.Size is one
  // property name; object and class names are read without it.
  AnsiString Identifier(bool dotted) {
    SkipSpace();
    if (!IsIdentStart(Peek())) Fail(line_, "a name was expected");
    const std::size_t start = pos_;
    while (!AtEnd() && (IsIdentChar(Peek()) || (dotted && Peek() == '.'))) ++pos_;
    return AnsiString(s_.substr(start, pos_ - start));
  }

  void Expect(char c) {
    SkipSpace();
    if (Peek() != c) Fail(line_, AnsiString("'") + AnsiString(c) + "' was expected");
    ++pos_;
  }

  // Tells whether the next word is the given one, which must be in lower case, since only the
  // text's letters are lowered. Blanks before it are consumed even when the answer is no, but the
  // word itself is not, so callers step over it themselves.
  bool PeekWord(const char* word) {
    SkipSpace();
    std::size_t i = 0;
    while (word[i] && pos_ + i < s_.size() && AsciiLower(s_[pos_ + i]) == word[i]) {
      ++i;
    }
    // The word must end here: a property named EndDate starts with "end" but is not the keyword.
    return word[i] == '\0' && (pos_ + i >= s_.size() || !IsIdentChar(s_[pos_ + i]));
  }

  TDfmObject Object() {
    TDfmObject obj;
    // The line and offset are taken before the keyword is read, so callers must already have
    // skipped the blanks in front of it. Document does so itself, and PeekWord does it for child
    // objects.
    obj.line = line_;
    obj.begin = pos_;
    const TNested nested(*this);
    AnsiString keyword = Identifier(false);
    if (SameText(keyword, "inherited")) {
      obj.inherited = true;
    } else if (!SameText(keyword, "object")) {
      Fail(obj.line, "'object' or 'inherited' was expected, found '" + keyword + "'");
    }
    obj.name = Identifier(false);
    Expect(':');
    obj.className = Identifier(false);
    obj.headerEnd = pos_;
    for (;;) {
      SkipSpace();
      if (AtEnd()) Fail(line_, "'end' of " + obj.name + " is missing");
      if (PeekWord("end")) {
        pos_ += 3;
        obj.end = pos_;
        return obj;
      }
      if (PeekWord("object") || PeekWord("inherited")) {
        // Object reads the keyword again itself, which works because PeekWord left it in place.
        // Properties and children may be mixed in the text, but they go to separate lists, so
        // their order relative to each other is not kept.
        obj.children.push_back(Object());
      } else {
        obj.properties.push_back(Property());
      }
    }
  }

  TDfmProperty Property() {
    TDfmProperty prop;
    prop.name = Identifier(true);
    prop.line = line_;
    // Worked out backwards from the end of the name, because Identifier may have skipped blanks
    // first. With the cursor at 27 after a name of 7 bytes, the property begins at 20.
    prop.begin = pos_ - prop.name.Length();
    Expect('=');
    prop.value = Value();
    return prop;
  }

  TDfmValue Value() {
    SkipSpace();
    TDfmValue v;
    v.line = line_;
    v.begin = pos_;
    Read(v);
    // Read must leave the cursor right after the value's last byte, with no blanks taken, for this
    // offset to hold; StringValue steps back for that reason.
    v.end = pos_;
    return v;
  }

  // The first character alone decides the kind, so no branch has to be tried and undone. The
  // caller has skipped the blanks before it.
  void Read(TDfmValue& v) {
    const char c = Peek();
    if (c == '\'' || c == '#') {
      v.kind = TDfmValue::Kind::String;
      v.text = StringValue();
    } else if (c == '-' || c == '+' || IsDigit(c)) {
      Number(v);
    } else if (c == '[') {
      v.kind = TDfmValue::Kind::Set;
      ++pos_;
      SkipSpace();
      while (Peek() != ']') {
        v.names.push_back(Identifier(false));
        SkipSpace();
        // The comma is optional and may also stand before the bracket, so [a, b], [a b] and [a,
        // b,] all give the same two names.
        if (Peek() == ',') ++pos_;
        SkipSpace();
        if (AtEnd()) Fail(v.line, "']' was expected");
      }
      ++pos_;
    } else if (c == '(') {
      v.kind = TDfmValue::Kind::List;
      const TNested nested(*this);
      ++pos_;
      for (;;) {
        SkipSpace();
        if (Peek() == ')') break;
        if (AtEnd()) Fail(v.line, "')' was expected");
        // Items have no separator other than where one value stops and the next starts: (1 2)
        // gives two numbers, and ('a' 'b') two texts, since only a '+' would join them.
        v.list.push_back(Value());
      }
      ++pos_;
    } else if (c == '<') {
      v.kind = TDfmValue::Kind::Collection;
      const TNested nested(*this);
      ++pos_;
      for (;;) {
        SkipSpace();
        if (Peek() == '>') break;
        if (AtEnd()) Fail(v.line, "'>' was expected");
        if (!SameText(Identifier(false), "item")) Fail(line_, "'item' was expected");
        std::vector<TDfmProperty> item;
        // An item holds properties up to its own "end", which belongs to the item and not to the
        // object around the collection.
        while (!PeekWord("end")) {
          if (AtEnd()) Fail(line_, "'end' of the item is missing");
          item.push_back(Property());
        }
        pos_ += 3;
        v.items.push_back(std::move(item));
      }
      ++pos_;
    } else if (c == '{') {
      v.kind = TDfmValue::Kind::Binary;
      ++pos_;
      Binary(v);
    } else if (IsIdentStart(c)) {
      v.kind = TDfmValue::Kind::Identifier;
      v.text = Identifier(true);
    } else {
      Fail(line_, "a value was expected");
    }
  }

  // Hexadecimal digits up to '}', two a byte, decoded as they are read; blanks and line breaks may
  // stand between them.
  void Binary(TDfmValue& v) {
    // Each byte is written in place, into room for as many as the digits up to '}' can make.
    const std::size_t close = std::min(s_.find('}', pos_), s_.size());
    std::string& bytes = v.binary;
    bytes.resize((close - pos_) / 2);
    std::size_t count = 0;
    // The first digit of a pair waits here, with -1 meaning that none is waiting. For 4F, high
    // becomes 4, then F makes 4 << 4 | 15, which is 79. A pair may be split by a blank or a line
    // break.
    int high = -1;
    for (;;) {
      // Digits run on for a whole line; blanks, breaks and comments go through SkipSpace.
      const int digit = AtEnd() ? -1 : HexDigit(s_[pos_]);
      if (digit < 0) {
        SkipSpace();
        if (Peek() == '}') break;
        if (AtEnd() || HexDigit(s_[pos_]) < 0) Fail(line_, "hexadecimal digits were expected");
        continue;
      }
      ++pos_;
      if (high < 0) {
        high = digit;
      } else {
        bytes[count++] = static_cast<char>(high << 4 | digit);
        high = -1;
      }
    }
    ++pos_;
    // A digit still waiting at '}' has no partner. The error names the line where the value
    // starts, which may be far above the bracket.
    if (high >= 0) Fail(v.line, "an odd number of hexadecimal digits");
    bytes.resize(count);
  }

  // Digits with an optional sign, point and exponent; the exponent may have a sign of its own.
  void Number(TDfmValue& v) {
    const std::size_t start = pos_;
    if (Peek() == '-' || Peek() == '+') ++pos_;
    bool isFloat = false;
    while (!AtEnd()) {
      const char c = Peek();
      // A point or an exponent makes the number a Float, even if its value is whole: 2.0 is a
      // Float and 2 an Integer. The scan only finds where the number stops; whether the characters
      // form a valid number is left to the conversion below. A sign inside is taken only right
      // after the exponent letter, so 1e-5 is one number while 1-2 stops after the 1.
      if (c == '.' || c == 'e' || c == 'E') {
        isFloat = true;
      } else if (!IsDigit(c) && !((c == '-' || c == '+') && pos_ > start &&
                                  (s_[pos_ - 1] == 'e' || s_[pos_ - 1] == 'E'))) {
        break;
      }
      ++pos_;
    }
    const std::string_view digits(s_.data() + start, pos_ - start);
    const AnsiString written{std::string(digits)};
    if (isFloat) {
      const std::optional<double> number = ParseDecimal(digits);
      if (!number) {
        Fail(v.line,
             "'" + written + "' is not a number, or one too large or too near zero to hold");
      }
      v.kind = TDfmValue::Kind::Float;
      v.number = *number;
    } else {
      using Limits = std::numeric_limits<long long>;
      const std::optional<long long> integer = ParseInteger(digits, Limits::min(), Limits::max());
      if (!integer) {
        Fail(v.line, "'" + written + "' is not a whole number from " + IntToStr(Limits::min()) +
                         " to " + IntToStr(Limits::max()));
      }
      v.kind = TDfmValue::Kind::Integer;
      v.integer = *integer;
    }
  }

  // Quoted pieces and #nnn character codes written together make one text; '+' joins pieces
  // across blanks and lines.
  AnsiString StringValue() {
    std::string out;
    for (;;) {
      if (Peek() == '\'') {
        ++pos_;
        for (;;) {
          // A quoted piece may not run over a line break, so a missing quote is reported on its
          // own line instead of swallowing the lines below.
          if (AtEnd() || Peek() == '\n') Fail(line_, "the text is not closed");
          if (Peek() == '\'') {
            // Two quotes in a row stand for one quote in the text, and a single one closes the
            // piece. So '''' gives one quote: the first opens, the next two add it and the last
            // closes.
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
              out += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          // The run of plain characters up to the next quote or line break goes in whole.
          const std::size_t start = pos_;
          while (pos_ < s_.size() && s_[pos_] != '\'' && s_[pos_] != '\n') ++pos_;
          out.append(s_, start, pos_ - start);
        }
      } else if (Peek() == '#') {
        ++pos_;
        const std::size_t start = pos_;
        while (!AtEnd() && IsDigit(Peek())) ++pos_;
        const std::optional<long long> code =
            ParseInteger(std::string_view(s_).substr(start, pos_ - start), 0, 255);
        if (!code) Fail(line_, "a character code from 0 to 255 was expected");
        out += static_cast<char>(*code);
      } else {
        // Looking for a '+' may cross blanks and lines. If none is found, both the cursor and the
        // line go back: the value's end stays at its last byte, and the breaks are not counted
        // twice when they are skipped again.
        const std::size_t mark = pos_;
        const int markLine = line_;
        SkipSpace();
        if (Peek() != '+') {
          pos_ = mark;
          line_ = markLine;
          break;
        }
        ++pos_;
        SkipSpace();
        if (Peek() != '\'' && Peek() != '#') Fail(line_, "a text was expected after '+'");
      }
    }
    return AnsiString(std::move(out));
  }
};

void Indent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

}  // namespace

bool OutsidePrintableAscii(unsigned char b) {
  return b < 32 || b > 126;
}

// Switches between quoted runs and #nnn codes, opening and closing quotes as needed: the bytes a,
// 13, 10, b become 'a'#13#10'b'. A caller's own coded function must pick out the line break,
// because the reader refuses one inside quotes.
std::string QuoteDfmText(const AnsiString& text, bool (*coded)(unsigned char)) {
  std::string out;
  bool open = false;
  for (char c : text.bytes()) {
    const auto b = static_cast<unsigned char>(c);
    if (coded(b)) {
      if (open) out += '\'';
      open = false;
      out += "#" + std::to_string(b);
    } else {
      if (!open) out += '\'';
      open = true;
      out += c == '\'' ? std::string("''") : std::string(1, c);
    }
  }
  if (open) out += '\'';
  // Without this an empty text would write nothing, and the reader would find no value after the
  // equals sign.
  return out.empty() ? "''" : out;
}

namespace {

// Declared ahead because the two writers call each other: a property writes its value, and a
// collection writes the properties of its items.
void WriteValue(std::string& out, const TDfmValue& v, int depth);

void WriteProperty(std::string& out, const TDfmProperty& p, int depth) {
  Indent(out, depth);
  out += p.name.bytes() + " = ";
  WriteValue(out, p.value, depth);
  out += '\n';
}

void WriteValue(std::string& out, const TDfmValue& v, int depth) {
  switch (v.kind) {
    case TDfmValue::Kind::Integer:
      out += std::to_string(v.integer);
      break;
    case TDfmValue::Kind::Float: {
      // The reader never takes a value that is not finite, so every one has a text form.
      std::string number = DecimalText(v.number);
      // Keeps the kind when the text is read again: a Float of 3 is written as 3.0, since a bare 3
      // would come back as an Integer.
      if (number.find_first_of(".e") == std::string::npos) number += ".0";
      out += number;
      break;
    }
    case TDfmValue::Kind::String:
      out += QuoteDfmText(v.text);
      break;
    case TDfmValue::Kind::Identifier:
      out += v.text.bytes();
      break;
    case TDfmValue::Kind::Set:
      out += '[';
      for (std::size_t i = 0; i < v.names.size(); ++i) out += (i ? ", " : "") + v.names[i].bytes();
      out += ']';
      break;
    case TDfmValue::Kind::List:
      out += "(";
      // Each item starts a new line one level deeper and the bracket follows the last one
      // directly, so an empty list is written as ().
      for (const TDfmValue& item : v.list) {
        out += '\n';
        Indent(out, depth + 1);
        WriteValue(out, item, depth + 1);
      }
      out += ")";
      break;
    case TDfmValue::Kind::Collection:
      out += "<";
      for (const auto& item : v.items) {
        out += '\n';
        Indent(out, depth + 1);
        out += "item\n";
        for (const TDfmProperty& p : item) WriteProperty(out, p, depth + 2);
        Indent(out, depth + 1);
        out += "end";
      }
      out += ">";
      break;
    case TDfmValue::Kind::Binary: {
      static const char kHex[] = "0123456789ABCDEF";
      out += "{";
      for (std::size_t i = 0; i < v.binary.size(); ++i) {
        // Starts a new line before every 32 bytes, which makes rows of 64 digits; empty data gives
        // {}.
        if (i % 32 == 0) {
          out += '\n';
          Indent(out, depth + 1);
        }
        // The byte must be unsigned before it is split: a negative char would shift to a negative
        // index into kHex.
        const auto b = static_cast<unsigned char>(v.binary[i]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      out += "}";
      break;
    }
  }
}

void WriteObject(std::string& out, const TDfmObject& obj, int depth) {
  Indent(out, depth);
  out += (obj.inherited ? "inherited " : "object ") + obj.name.bytes() + ": " +
         obj.className.bytes() + '\n';
  // Properties come before children whatever their order in the text that was read.
  for (const TDfmProperty& p : obj.properties) WriteProperty(out, p, depth + 1);
  for (const TDfmObject& child : obj.children) WriteObject(out, child, depth + 1);
  Indent(out, depth);
  out += "end\n";
}

// The reader names the definition and the line around this.
[[noreturn]] void WrongKind(const TDfmValue& v, const char* expected) {
  throw EReadError(AnsiString(expected) + " was expected, found " + v.KindName());
}

}  // namespace

// Offsets in the tree count from the start of this text; firstLine shifts only the line numbers.
TDfmObject ParseDfm(const std::string& text, int firstLine) {
  return Parser(text, firstLine).Document();
}

std::string WriteDfm(const TDfmObject& root) {
  std::string out;
  WriteObject(out, root, 0);
  return out;
}

// The first line gets no indent and the last no line break, so the result can stand right after an
// equals sign. The depth only sets the indent of the lines that lists, collections and binary data
// add.
std::string WriteDfmValue(const TDfmValue& value, int depth) {
  std::string out;
  WriteValue(out, value, depth);
  return out;
}

const char* TDfmValue::KindName() const {
  switch (kind) {
    case Kind::Integer:
    // Both kinds of number share one name, so asking for a whole number where 1.5 stands reports
    // "a whole number was expected, found a number".
    case Kind::Float:
      return "a number";
    case Kind::String:
      return "a text";
    case Kind::Identifier:
      return "a name";
    case Kind::Set:
      return "a set";
    case Kind::List:
      return "a list";
    case Kind::Collection:
      return "a collection";
    case Kind::Binary:
      return "binary data";
  }
  return "a value";
}

AnsiString TDfmValue::AsString() const {
  if (kind != Kind::String) WrongKind(*this, "a text");
  return text;
}

long long TDfmValue::AsInteger() const {
  if (kind != Kind::Integer) WrongKind(*this, "a whole number");
  return integer;
}

long long TDfmValue::AsInteger(long long min, long long max) const {
  const long long value = AsInteger();
  if (value < min || value > max) {
    throw EReadError("a whole number from " + IntToStr(min) + " to " + IntToStr(max) +
                     " was expected, found " + IntToStr(value));
  }
  return value;
}

int TDfmValue::AsInt() const {
  using Limits = std::numeric_limits<int>;
  // The range check comes before the cast, so 3000000000 throws where int has 32 bits instead of
  // being cut down.
  return static_cast<int>(AsInteger(Limits::min(), Limits::max()));
}

double TDfmValue::AsFloat() const {
  // A number written without a point is parsed as an Integer, so 12 must be accepted here as well.
  // Beyond 2 to the power 53 the conversion may round.
  if (kind == Kind::Integer) return static_cast<double>(integer);
  if (kind != Kind::Float) WrongKind(*this, "a number");
  return number;
}

bool TDfmValue::AsBoolean() const {
  // Only the bare names count; the quoted text 'True' is a String and throws.
  if (kind == Kind::Identifier && SameText(text, "True")) return true;
  if (kind == Kind::Identifier && SameText(text, "False")) return false;
  WrongKind(*this, "True or False");
}

AnsiString TDfmValue::AsIdentifier() const {
  if (kind != Kind::Identifier) WrongKind(*this, "a name");
  return text;
}

std::vector<AnsiString> TDfmValue::AsStrings() const {
  if (kind != Kind::List) WrongKind(*this, "a list of texts");
  std::vector<AnsiString> out;
  // One item that is not a text makes the whole call throw, so no shortened list is returned.
  for (const TDfmValue& item : list) out.push_back(item.AsString());
  return out;
}

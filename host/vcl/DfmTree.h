#pragma once
// The parsed form of a definition text: nested objects with their properties.
#include <string>
#include <vector>

#include "rtl/AnsiString.h"

struct TDfmProperty;

struct TDfmValue {
  enum class Kind { Integer, Float, String, Identifier, Set, List, Collection, Binary };
  Kind kind = Kind::Integer;
  int line = 0;
  std::size_t begin = 0, end = 0;  // where the value stands in the text, end past its last byte
  long long integer = 0;
  double number = 0;
  AnsiString text;                               // String and Identifier
  std::vector<AnsiString> names;                 // Set
  std::vector<TDfmValue> list;                   // List
  std::vector<std::vector<TDfmProperty>> items;  // Collection
  std::string binary;                            // Binary

  // Each throws EReadError naming the kind expected.
  AnsiString AsString() const;
  long long AsInteger() const;
  long long AsInteger(long long min, long long max) const;
  int AsInt() const;  // a whole number that an int holds
  double AsFloat() const;
  bool AsBoolean() const;
  AnsiString AsIdentifier() const;
  std::vector<AnsiString> AsStrings() const;
  const char* KindName() const;
};

struct TDfmProperty {
  AnsiString name;
  TDfmValue value;
  int line = 0;
  std::size_t begin = 0;  // where its name starts; it ends where its value does
};

struct TDfmObject {
  bool inherited = false;
  AnsiString name;
  AnsiString className;
  int line = 0;
  // Where it stands in the text: its first keyword, past its class name, and past its "end".
  std::size_t begin = 0, headerEnd = 0, end = 0;
  std::vector<TDfmProperty> properties;
  std::vector<TDfmObject> children;
};

// Parses a definition text; throws EReadError with the line at fault. Objects, lists and
// collections nest at most 100 levels; numbers are whole numbers of 64 bits and finite doubles.
// The text's first line is numbered firstLine.
TDfmObject ParseDfm(const std::string& text, int firstLine = 1);
// Writes a tree back in the same text form, so that ParseDfm reads it again unchanged.
std::string WriteDfm(const TDfmObject& root);
// Writes one value as WriteDfm writes it for a property at that depth of nesting.
std::string WriteDfmValue(const TDfmValue& value, int depth);
// A byte outside printable ASCII, which a definition writes as #nnn.
bool OutsidePrintableAscii(unsigned char b);
// A text as a definition writes it: quoted, with #nnn for the bytes that coded says.
std::string QuoteDfmText(const AnsiString& text,
                         bool (*coded)(unsigned char) = OutsidePrintableAscii);

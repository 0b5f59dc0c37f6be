#pragma once
// A definition's text with the tree the parser read from it, and the changes the designer makes
// to it: each change rewrites only the bytes of the properties and objects it concerns, so that a
// definition opened and saved unchanged is the same byte for byte, and an edit changes only its
// own lines.
#include <string>
#include <utility>
#include <vector>

#include "vcl/DfmTree.h"

// Replacements of spans of one text, applied together: the spans are those of one parse and do
// not overlap.
class TSourceEdit {
 public:
  void Replace(std::size_t begin, std::size_t end, std::string text);
  void Insert(std::size_t at, std::string text) { Replace(at, at, std::move(text)); }
  bool Empty() const { return replacements_.empty(); }
  std::string AppliedTo(const std::string& text) const;

 private:
  struct TReplacement {
    std::size_t begin, end;
    std::string text;
  };
  std::vector<TReplacement> replacements_;
};

class TDefinitionSource {
 public:
  // Throws EReadError with the line at fault when the text does not parse.
  explicit TDefinitionSource(std::string text);

  const std::string& Text() const { return text_; }
  const TDfmObject& Root() const { return root_; }
  // The object of that name, the root included, compared without regard to case; null when none.
  const TDfmObject* Find(const AnsiString& name) const;
  // The object that holds the one of that name; null for the root and for a name not found.
  const TDfmObject* ParentOf(const AnsiString& name) const;
  // The property in force (the last one of that name); null when the object does not set it.
  static const TDfmProperty* PropertyOf(const TDfmObject& object, const AnsiString& name);

  // Sets a property of an object: its value's bytes when the object sets it, else a line of its
  // own after the object's last property.
  void SetProperty(TSourceEdit& edit, const TDfmObject& object, const AnsiString& name,
                   const TDfmValue& value) const;
  // Takes the lines of the property in force out of the text; the object then takes its default.
  void RemoveProperty(TSourceEdit& edit, const TDfmObject& object, const AnsiString& name) const;
  // Takes the object's lines out of the text.
  void Remove(TSourceEdit& edit, const TDfmObject& object) const;
  // Puts the object, as the writer writes it, in the parent as its child number index (after the
  // last child when index is past them).
  void Insert(TSourceEdit& edit, const TDfmObject& parent, std::size_t index,
              const TDfmObject& object) const;
  // Puts the lines of an object of this text in the parent as its child number index.
  void Move(TSourceEdit& edit, const TDfmObject& object, const TDfmObject& parent,
            std::size_t index) const;
  // The whole lines that the objects from..to (children of the root) stand on, and their place.
  std::pair<std::size_t, std::size_t> LinesOf(const TDfmObject& from, const TDfmObject& to) const;

 private:
  std::string text_;
  TDfmObject root_;

  int DepthOf(const TDfmObject& object) const;
  // Where the line that holds at starts, when only blanks stand before at on it; else at.
  std::size_t LineStart(std::size_t at) const;
  // Past the line break when only blanks follow at on its line; else npos.
  std::size_t LineEnd(std::size_t at) const;
  // Whole lines after the line that at ends, or on a line of their own after at when more follows.
  void InsertLines(TSourceEdit& edit, std::size_t after, std::string lines) const;
  void InsertChild(TSourceEdit& edit, const TDfmObject& parent, std::size_t index,
                   std::string lines) const;
};

// Values as the designer writes them.
TDfmValue IntegerValue(long long value);
TDfmValue TextValue(const AnsiString& text);
TDfmValue IdentifierValue(const AnsiString& name);
TDfmValue SetValue(const std::vector<AnsiString>& names);
TDfmValue LinesValue(const std::vector<AnsiString>& lines);

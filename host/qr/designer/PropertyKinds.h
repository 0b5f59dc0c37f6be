#pragma once
// The properties the designer's grid offers for each class of a definition, in the order it shows
// them, with the editor each takes: every property the definition format knows for the class.
#include <vector>

#include "db/FieldTypes.h"
#include "rtl/AnsiString.h"

class TMetaClass;

enum class TEditorKind {
  ekNumber,     // a whole number
  ekText,       // a text
  ekYesNo,      // True or False
  ekChoice,     // one of the names in choices
  ekFontName,   // a font of the system
  ekFontStyle,  // a set of fsBold, fsItalic, fsUnderline, fsStrikeOut
  ekField,      // a field of the query
  ekParam,      // a parameter of the query
};

// A value of an enumeration: as the definition writes it, and as the grid shows it.
struct TChoice {
  const char* name;
  const char* caption;
};

struct TPropertyKind {
  const char* name;
  const char* caption;
  TEditorKind editor;
  std::vector<TChoice> choices;  // ekChoice
};

// The properties of that class and of its ancestors, its own last.
std::vector<TPropertyKind> PropertiesOf(const TMetaClass& meta);
// What the grid calls an object of that class: "Relatório", "Faixa", "Texto", ...; the class's
// own name for a class the table lacks.
AnsiString KindCaption(const TMetaClass& meta);
// What the designer calls a kind of value of fields and parameters: "texto", "número", ...
const char* TypeCaption(TFieldType type);

#pragma once
// Definition texts as the designer and save-as change them.
#include <string>
#include <vector>

#include "vcl/DfmTree.h"

// What the designer edits of a definition: its title, the four texts of its query and its bands
// as definition text. The rest stays as it was.
struct TDesignedParts {
  AnsiString title;
  std::vector<AnsiString> sql, sqlOracle, sqlMssql, sqlIb;
  std::string bands;
  TDfmObject rest;  // the definition without its bands
};

// The parts of a definition text; throws EReadError when the text does not parse or has no query.
TDesignedParts SplitDefinition(const std::string& text);
// The definition text with the parts' changes. The bands' text starts on the first line of it, so
// the reader's line numbers are those of the bands' own text.
std::string JoinDefinition(const TDesignedParts& parts);
// The definition text as the parser writes it, with another title.
std::string RetitleDefinition(const std::string& text, const AnsiString& title);
// The definition text as the parser writes it.
std::string CanonicalDefinition(const std::string& text);

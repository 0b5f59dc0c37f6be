#pragma once
// The named parameters of a SQL text: ':NAME' wherever it stands outside quoted literals, quoted
// identifiers and comments. '::' (a PostgreSQL cast) names no parameter.
#include <cstddef>
#include <vector>

#include "rtl/AnsiString.h"

struct TParameterPlace {
  std::size_t start = 0;   // offset of the colon
  std::size_t length = 0;  // the colon and the name
  AnsiString name;
};

// Every occurrence, in the order of the text.
std::vector<TParameterPlace> FindParameterPlaces(const AnsiString& sql);
// The names in the order of their first occurrence, each once, compared without regard to case.
std::vector<AnsiString> ParameterNames(const AnsiString& sql);

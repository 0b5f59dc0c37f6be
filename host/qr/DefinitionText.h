#pragma once
// Definition texts as save-as changes them.
#include <string>

#include "rtl/AnsiString.h"

// The definition text as the parser writes it, with another title.
std::string RetitleDefinition(const std::string& text, const AnsiString& title);

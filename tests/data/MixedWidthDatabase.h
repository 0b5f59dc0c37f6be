#pragma once
// Codes of different widths, each the start of a longer one, in every column that a list
// collects: customers "C1", "C12" and "C123"; stores, registers, services and consumer types "1"
// and "11"; with sales of each in branch 0001. The code columns are either the sample's own
// (VARCHAR) or of fixed length (CHAR, which the engine may pad with blanks).
#include <string>

#include "EngineDatabase.h"

enum class TCodeColumns { Varying, Fixed };

// The host's address of the database on the engine, made once per test program.
std::string MixedWidthUrl(TTestEngine engine, TCodeColumns columns);
const char* CodeColumnsName(TCodeColumns columns);

#pragma once
// The screen's lookup queries as its definition declares them, read by the definition reader into
// a root of their own, without the screen: its queries, their fields and their data sources.
#include <memory>
#include <string>

#include "vcl/Classes.h"

// Reads the definition file; throws EReadError. The customer number's OnGetText, a handler of
// the screen, stays unbound.
std::unique_ptr<TComponent> ReadScreenQueries(const std::string& definitionFile);

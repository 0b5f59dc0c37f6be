#pragma once
// A value as a test's message shows it: its kind and its value, a number with every digit.
#include <string>

#include "rtl/Variant.h"

std::string Shown(const Variant& v);

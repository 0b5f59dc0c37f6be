#pragma once
// The large sample database (SQLite), made once beside the benchmarks and kept for later runs.
#include <string>

std::string LargeSample();

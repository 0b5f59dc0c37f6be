#pragma once
// The large sample database (SQLite), made once beside the benchmarks and kept for later runs;
// with times above 1, one of that many times its customers and sales.
#include <string>

std::string LargeSample(int times = 1);

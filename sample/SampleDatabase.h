#pragma once

#include <QSqlDatabase>

namespace sample {

// How much data the sample holds: Tiny for tests, Demo for a person trying the product, Large for
// benchmarks.
enum class SampleSize { Tiny, Demo, Large };

// Creates the schema and fills it deterministically for the seed. Throws std::runtime_error with a
// clear message on failure.
void MakeSample(QSqlDatabase& db, SampleSize size, unsigned seed);

}  // namespace sample

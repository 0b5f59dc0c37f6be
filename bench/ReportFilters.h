#pragma once
// The filters the report benchmarks run the third report with.
class TParams;

// Branch 0001, every list filter at all, the whole period of the sample, as the screen writes them.
void WriteFilters(TParams* params, bool& proceed);

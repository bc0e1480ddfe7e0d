#pragma once
// The bytes the program holds on the heap, counted by replacing the global
// allocation functions, and the most it held since the last reset.

#include <cstddef>

namespace bench_support {

void ResetHeapPeak();
size_t HeapPeak();
size_t HeapNow();

}  // namespace bench_support

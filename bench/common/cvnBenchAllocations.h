// Heap allocations the whole process has made so far: every malloc, calloc and realloc and every
// global operator new, wherever it comes from (ours, the C++ library, Cairo, Qt). A benchmark
// reads it before and after its loop and reports the difference per iteration. The counting
// definitions live in cvnBenchAllocations.cpp; link that file into the benchmark program only.
#pragma once

#include <cstdint>

int64_t cvnBenchAllocations();

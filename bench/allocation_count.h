#pragma once

// Heap allocations of this process so far: the benchmarks replace the
// global operator new to count them.

#include <cstdint>

namespace dd::bench {
std::uint64_t AllocationsSoFar();
}  // namespace dd::bench

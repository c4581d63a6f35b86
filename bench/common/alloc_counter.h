// Counts the program's heap allocations, so that a benchmark can report how many its timed loop
// makes. Linking `bench_common` replaces the global operator new of the whole program; Bullet's own
// allocator is counted apart, once countBulletAllocations() routes it.
#pragma once

#include <cstddef>

namespace benchmark {
class State;
}

namespace bench {

// Heap allocations through operator new since the program started.
long long allocationCount();

// Allocations Bullet made through its own allocator (btAlignedAlloc) since countBulletAllocations().
long long bulletAllocationCount();

// Starts counting Bullet's allocations. Memory stays malloc/free, so blocks made before the call
// are still freed correctly.
void countBulletAllocations();

// Sets the counter "allocs_per_step" of `state`: `allocations` made over its iterations, per iteration.
void reportAllocationsPerStep(benchmark::State& state, long long allocations);

}  // namespace bench

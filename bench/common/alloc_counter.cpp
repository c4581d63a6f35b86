#include "bench/common/alloc_counter.h"

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// GCC pairs the std::malloc in our operator new with the deletes it inlines and warns, although
// both sides of every pair are ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Relaxed: the count is read only between timed loops, but a driver or sound thread may allocate.
std::atomic<long long> gAllocations{0};
std::atomic<long long> gBulletAllocations{0};

void* countedMalloc(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = countedMalloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedMalloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedMalloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench {

long long allocationCount() { return gAllocations.load(std::memory_order_relaxed); }

long long bulletAllocationCount() { return gBulletAllocations.load(std::memory_order_relaxed); }

void countBulletAllocations() {
  btAlignedAllocSetCustom(
      [](std::size_t size) {
        gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
        return std::malloc(size ? size : 1);
      },
      [](void* p) { std::free(p); });
}

void reportAllocationsPerStep(benchmark::State& state, long long allocations) {
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) / (steps > 0 ? steps : 1.0));
}

}  // namespace bench

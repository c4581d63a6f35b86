// Cost of one fixed step of the world while a rider's ragdoll tumbles: BM_RagdollStep (our world:
// components, the physics step with its pose sync, forces, friction, contacts and transform write
// back through the bone hierarchy) against BM_BareRagdollBulletStep (the same bodies, joints and
// ground in plain Bullet). Goal: at most 1.2 times the baseline, no allocations per step. Each
// case throws the ragdoll forward from the same pose and throws it again after every 2 s (untimed).
//
//   build/<dir>/bench/ragdoll_bench/ragdoll_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.h"
#include "bench/ragdoll_bench/bare_ragdoll.h"
#include "bench/ragdoll_bench/tumbling_ragdoll.h"

namespace {

constexpr int kThrowSteps = 100;

template <class World>
void tumble(benchmark::State& state, World& world) {
  // One throw untimed first: the joints' constraints are made on the first step, and the contact
  // lists grow to their size.
  for (int i = 0; i < kThrowSteps; ++i) world.step();
  world.restart();
  long long allocations = 0, bulletAllocations = 0;
  int thrownFor = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount();
    const long long bulletBefore = bench::bulletAllocationCount();
    world.step();
    allocations += bench::allocationCount() - before;
    bulletAllocations += bench::bulletAllocationCount() - bulletBefore;
    if (++thrownFor == kThrowSteps) {
      state.PauseTiming();
      world.restart();
      thrownFor = 0;
      state.ResumeTiming();
    }
  }
  bench::reportAllocationsPerStep(state, allocations);
  state.counters["bullet_allocs_per_step"] =
      benchmark::Counter(static_cast<double>(bulletAllocations) / static_cast<double>(state.iterations()));
  state.counters["bodies"] = world.bodyCount();
}

void BM_RagdollStep(benchmark::State& state) {
  bench::TumblingRagdoll ragdoll;
  tumble(state, ragdoll);
}

void BM_BareRagdollBulletStep(benchmark::State& state) {
  bench::TumblingRagdoll source;
  bench::BareRagdoll bare(source);
  tumble(state, bare);
  state.counters["constraints"] = bare.constraintCount();
}

}  // namespace

BENCHMARK(BM_RagdollStep);
BENCHMARK(BM_BareRagdollBulletStep);

int main(int argc, char** argv) {
  bench::countBulletAllocations();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

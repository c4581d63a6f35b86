// BM_TweenStep: one tween phase with 1000 running tweens (half moving local positions, half
// scales, on 1000 objects), as the menus, the countdown and the HUD would run them. Reports the
// heap allocations of the timed phases ("allocs_per_step"): once the tweens run, a phase makes
// none.
//
//   build/<dir>/bench/tween_bench/tween_bench --benchmark_format=json
#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/alloc_counter.h"
#include "platform/core/core.h"
#include "platform/tween/tween_system.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

void BM_TweenStep(benchmark::State& state) {
  engine::Scene scene;
  engine::TweenSystem& tweens = engine::TweenSystem::ensure(scene);
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    engine::Transform& target = scene.createObject("Tweened " + std::to_string(i)).transform();
    // Long enough that none ends while measured: every phase steps all of them.
    if (i % 2 == 0) {
      tweens.moveLocal(target, engine::Vec3(1920.0f, 0.0f, 0.0f), 1.0e6f).ease(engine::Ease::SineInOut);
    } else {
      tweens.scale(target, 2.0f, 1.0e6f).ease(engine::Ease::BackOut);
    }
  }
  tweens.advance(kFrame);  // first phase outside the measurement
  const long long before = bench::allocationCount();
  for (auto _ : state) {
    tweens.advance(kFrame);
    benchmark::ClobberMemory();
  }
  bench::reportAllocationsPerStep(state, bench::allocationCount() - before);
  if (tweens.runningCount() != kTweens) state.SkipWithError("a tween ended during the measurement");
}
BENCHMARK(BM_TweenStep);

}  // namespace

BENCHMARK_MAIN();

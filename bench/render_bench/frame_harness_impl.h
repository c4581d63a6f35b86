// Template definitions of frame_harness.h.
#pragma once

#include <chrono>

#include "bench/common/alloc_counter.h"
#include "platform/render/renderer.h"

namespace render_bench {

// Wall-clock mean over `frames`, which must be above zero as it divides the total. The warm-up
// frames run before the clock starts.
template <class Drawn>
double secondsPerFrame(Drawn& drawn, int frames) {
  for (int i = 0; i < 5; ++i) drawn.frame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) drawn.frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

template <class Drawn>
void measureAgainstLimit(benchmark::State& state, Drawn& drawn, engine::Scene& scene, SingleDrawCall& limit) {
  // The limit is timed before and after the benchmark loop and averaged, which evens out a slow
  // drift of the machine: 4 ms and 6 ms give 5 ms, and a 6 ms frame then has a ratio of 1.2.
  const double limitSeconds = secondsPerFrame(limit, 40);
  for (int i = 0; i < 5; ++i) drawn.frame();
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    // Read right around the frame, so that allocations made by the benchmark loop itself stay out
    // of the count.
    const long long before = bench::allocationCount();
    drawn.frame();
    allocations += bench::allocationCount() - before;
    ++frames;
  }
  // Timed again right after the limit's frames, so that both see the machine in the same state.
  const double limitAgain = secondsPerFrame(limit, 40);
  const double frameSeconds = secondsPerFrame(drawn, 40);
  const double limitMean = (limitSeconds + limitAgain) * 0.5;
  // The limit draws in a scene of its own, so these figures still belong to the last frame of
  // `drawn`.
  const engine::FrameStats& stats = engine::Renderer::ensure(scene).lastFrameStats();
  state.counters["cameras"] = stats.cameras;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["limit_ms"] = limitMean * 1e3;
  state.counters["frame_ms"] = frameSeconds * 1e3;
  state.counters["ratio_to_limit"] = frameSeconds / limitMean;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

}  // namespace render_bench

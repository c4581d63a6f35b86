// What the render benchmarks share: the window they draw in, a drawn frame that waits for the
// (software) GPU, and the batching limit of a scene: every mesh it draws, moved into world space
// and merged into one, seen by the same camera with the same sky and quality level — the same
// triangles in a single draw call.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"

namespace engine {
class Window;
}

namespace render_bench {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// The window every benchmark draws into; set by main() before the benchmarks run.
void setWindow(engine::Window* window);
// Fills the scene's display from the window and installs the GL back end.
void drawInWindow(engine::Scene& scene);
// Runs one frame of `loop` and waits until the GPU has drawn it.
void drawFrame(engine::FrameLoop& loop);

// The limit of `source`: its active meshes merged into one, its main camera, environment and
// quality level.
class SingleDrawCall {
 public:
  explicit SingleDrawCall(engine::Scene& source);
  void frame() { drawFrame(loop_); }

 private:
  engine::Scene scene_;
  engine::FrameLoop loop_{scene_};
};

// Mean seconds per frame of `frames` frames after five to warm up.
template <class Drawn>
double secondsPerFrame(Drawn& drawn, int frames);

// Times `drawn` (one frame per iteration) against `limit` and sets the counters every render
// benchmark reports: draw_calls, triangles and cameras of the last frame of `scene`, limit_ms,
// frame_ms, ratio_to_limit and allocs_per_frame.
template <class Drawn>
void measureAgainstLimit(benchmark::State& state, Drawn& drawn, engine::Scene& scene, SingleDrawCall& limit);

}  // namespace render_bench

#include "bench/render_bench/frame_harness_impl.h"

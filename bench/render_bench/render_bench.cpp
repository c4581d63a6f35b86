// The cost of one drawn frame at 1280 x 720, per quality level, measured against the batching
// limit in the same run (the same triangles drawn as one single mesh: one draw call, same shader,
// same sky, same target): the test ground here, the ride of the game scene in ride_frame.cpp.
// Also counts the frame's draw calls, triangles and the heap allocations made per frame (the
// software GL's own included).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/render_bench/render_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/common/alloc_counter.h"
#include "bench/render_bench/frame_harness.h"
#include "fixtures/shipped_content.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace {

// A scene with the GL back end and the test ground built in it.
struct TestGround {
  fixtures::ShippedContent content;
  engine::Scene scene;
  engine::FrameLoop loop{scene};

  TestGround() {
    render_bench::drawInWindow(scene);
    content.attach(scene);
    fixtures::loadTestGround(scene);
  }
  void frame() { render_bench::drawFrame(loop); }
};

void BM_TestGroundFrame(benchmark::State& state) {
  TestGround ground;
  engine::Renderer::ensure(ground.scene).setQualityLevel(static_cast<int>(state.range(0)));
  render_bench::SingleDrawCall limit(ground.scene);
  render_bench::measureAgainstLimit(state, ground, ground.scene, limit);
}
BENCHMARK(BM_TestGroundFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frames with the null back end: what the engine and the renderer's own bookkeeping cost,
// and whether they allocate (the GL driver's shader compiler may, in the drawn frames above).
void BM_TestGroundFrameHeadless(benchmark::State& state) {
  fixtures::ShippedContent content;
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  content.attach(scene);
  fixtures::loadTestGround(scene);
  for (int i = 0; i < 10; ++i) loop.runFrame(render_bench::kFrameSeconds);
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount();
    loop.runFrame(render_bench::kFrameSeconds);
    allocations += bench::allocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_TestGroundFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "render_bench draws real frames: run it under a display, e.g. xvfb-run -a render_bench\n");
    return 1;
  }
  engine::Log::setEchoToStderr(false);
  engine::WindowOptions options;
  options.title = "render_bench";
  options.width = 1280;
  options.height = 720;
  options.vsync = false;
  engine::Window window(options);
  render_bench::setWindow(&window);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  render_bench::setWindow(nullptr);
  return 0;
}

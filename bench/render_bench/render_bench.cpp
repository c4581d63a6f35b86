// The cost of one frame of the test ground at 1280 x 720, per quality level, measured against the
// batching limit in the same run: the same triangles drawn as one single mesh (one draw call,
// same shader, same sky, same target). Also counts the frame's draw calls, triangles and the heap
// allocations our code makes per frame (the driver's own are not counted).
//
//   xvfb-run -a build/release/bench/render_bench/render_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "fixtures/shipped_content.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace {
std::atomic<long long> gAllocations{0};
}

// Counts every C++ heap allocation of the process (the software GL's shader compiler included).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
engine::Window* gWindow = nullptr;

void fillDisplay(engine::Scene& scene) {
  engine::Display& d = engine::Display::ensure(scene);
  d.hasGraphics = true;
  d.widthPixels = gWindow->drawableWidth();
  d.heightPixels = gWindow->drawableHeight();
}

// A scene with the GL back end and the test ground built in it.
struct TestGround {
  fixtures::ShippedContent content;
  engine::Scene scene;
  engine::FrameLoop loop{scene};

  TestGround() {
    fillDisplay(scene);
    engine::Renderer::ensure(scene).setBackend(engine::makeGlRenderBackend());
    content.attach(scene);
    fixtures::loadTestGround(scene);
  }
  void frame() {
    loop.runFrame(kFrameSeconds);
    glFinish();  // count the (software) GPU's work, not just the submission
  }
};

// Every mesh of the test ground, moved into world space and merged into one, seen by the same
// camera: the same triangles in a single draw call.
struct SingleDrawCall {
  engine::Scene scene;
  engine::FrameLoop loop{scene};

  explicit SingleDrawCall(TestGround& ground) {
    fillDisplay(scene);
    engine::Renderer& r = engine::Renderer::ensure(scene);
    r.setBackend(engine::makeGlRenderBackend());
    r.environment() = engine::Renderer::ensure(ground.scene).environment();
    r.setQualityLevel(engine::Renderer::ensure(ground.scene).qualityLevel());
    std::vector<engine::MeshRenderer*> meshes;
    ground.scene.findObjectsOfType(meshes);
    engine::Mesh merged;
    for (engine::MeshRenderer* m : meshes) {
      engine::Mesh part = *m->mesh();
      part.tint(engine::Vec3(m->material().baseColor));
      merged.append(part, m->transform().localToWorldMatrix());
    }
    scene.createObject("Everything")
        .addComponent<engine::MeshRenderer>(std::make_shared<const engine::Mesh>(std::move(merged)),
                                            engine::Material{});
    engine::Camera* source = engine::Camera::main(ground.scene);
    engine::GameObject& cameraObject = scene.createObject("Camera");
    cameraObject.transform().setPositionAndRotation(source->transform().position(), source->transform().rotation());
    engine::Camera& camera = cameraObject.addComponent<engine::Camera>();
    camera.setFieldOfView(source->fieldOfView());
    camera.setClipPlanes(source->nearClipPlane(), source->farClipPlane());
  }
  void frame() {
    loop.runFrame(kFrameSeconds);
    glFinish();
  }
};

template <class Scene>
double secondsPerFrame(Scene& s, int frames) {
  for (int i = 0; i < 5; ++i) s.frame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) s.frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_TestGroundFrame(benchmark::State& state) {
  TestGround ground;
  engine::Renderer::ensure(ground.scene).setQualityLevel(static_cast<int>(state.range(0)));
  SingleDrawCall limit(ground);
  const double limitSeconds = secondsPerFrame(limit, 40);
  for (int i = 0; i < 5; ++i) ground.frame();

  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = gAllocations.load(std::memory_order_relaxed);
    ground.frame();
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  const double frameSeconds = secondsPerFrame(ground, 40);
  const engine::FrameStats& stats = engine::Renderer::ensure(ground.scene).lastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["limit_ms"] = limitSeconds * 1e3;
  state.counters["frame_ms"] = frameSeconds * 1e3;
  state.counters["ratio_to_limit"] = frameSeconds / limitSeconds;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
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
  for (int i = 0; i < 10; ++i) loop.runFrame(kFrameSeconds);
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = gAllocations.load(std::memory_order_relaxed);
    loop.runFrame(kFrameSeconds);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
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
  options.vsync = false;
  engine::Window window(options);
  gWindow = &window;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gWindow = nullptr;
  return 0;
}

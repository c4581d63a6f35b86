// Cost of loading a track: BM_LoadTrack/N instantiates shipped track N from its template (terrain,
// road, props and their colliders, built from the track's parameters), as the game manager does
// when a track is picked. The template file is read once, outside the timed loop; each copy is
// destroyed, untimed. Goal: the slowest track under 100 ms (6 frames at 60 Hz) in Release.
//
//   build/release/bench/race_bench/race_bench --benchmark_format=json
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_types.h"
#include "platform/content/content_library.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace {

void BM_LoadTrack(benchmark::State& state) {
  app::registerGameTypes(engine::TypeRegistry::global());
  engine::LogCapture quiet;
  engine::ContentLibrary content(BIKEGAME_CONTENT_DIR);
  content.loadAssets();
  engine::Scene scene;
  content.attach(scene);
  const std::string path = "Tracks/Track " + std::to_string(state.range(0));
  engine::Prefab* track = engine::Resources::of(scene).load(path);
  if (!track) {
    state.SkipWithError(("no track template at " + path).c_str());
    return;
  }
  for (auto _ : state) {
    engine::GameObject& copy = track->instantiate(scene);
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    scene.destroy(copy);
    scene.flushDestroyed();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadTrack)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

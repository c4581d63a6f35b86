// BM_MenuFrame: one headless frame of the game scene resting at its main menu, no input: the menus'
// canvases, the HUD hidden under them, the scene behind. Nothing on the screen changes size, so the
// interface's layout has nothing to redo. Goal: no allocation per frame.
//
//   build/<dir>/bench/game_bench/game_bench --benchmark_filter=MenuFrame
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/common/alloc_counter.h"
#include "fixtures/shipped_content.h"
#include "platform/core/core.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/ads_service.h"
#include "platform/services/headless_interstitial_presenter.h"
#include "platform/services/remote_config.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kSettlingFrames = 60 * 3;  // the menu's entrance and every reused buffer

void BM_MenuFrame(benchmark::State& state) {
  fixtures::ShippedContent content;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  content.attach(scene);
  scene.services().add(std::make_unique<engine::PreferenceStore>(""));
  scene.services().add(std::make_unique<engine::RemoteConfig>(engine::RemoteConfigSettings{}));
  auto* presenter = scene.services().add(
      std::make_unique<engine::HeadlessInterstitialPresenter>(engine::HeadlessPresenterSettings{}, &scene.clock()));
  scene.services().add(std::make_unique<engine::AdsService>(engine::HouseAdsSettings{}, presenter));
  if (content.library().loadScene("scenes/game.scene.json", scene).empty()) {
    state.SkipWithError("the game scene does not load");
    return;
  }
  for (int i = 0; i < kSettlingFrames; ++i) loop.runFrame(kFrameSeconds);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount();
    loop.runFrame(kFrameSeconds);
    allocations += bench::allocationCount() - before;
  }
  bench::reportAllocationsPerStep(state, allocations);
}

}  // namespace

BENCHMARK(BM_MenuFrame);

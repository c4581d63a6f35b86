// BM_GameFrame: one headless frame of the game scene during a steady ride on track 1: the bike and
// its rider, the camera, the HUD with its running timer and speed, the race managers, the menus.
// The bike is put back near the start before the finish, keeping its speed, so that the measured frames
// never reach the finish. Goal: no allocation per frame, the HUD's texts included.
//
//   build/<dir>/bench/game_bench/game_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/common/alloc_counter.h"
#include "fixtures/shipped_content.h"
#include "menus/menu_manager.h"
#include "platform/core/core.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/ads_service.h"
#include "platform/services/headless_interstitial_presenter.h"
#include "platform/services/remote_config.h"
#include "race/game_manager.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kFramesToRide = 60 * 7;  // menus in, countdown, under way
constexpr int kFramesPerLap = 60;      // frames of the settling lap
constexpr float kLapEndZ = 12.0f;      // back to the start here, well before the finish (m)

class GameRide {
 public:
  GameRide() {
    content_.attach(scene);
    scene.services().add(std::make_unique<engine::PreferenceStore>(""));
    scene.services().add(std::make_unique<engine::RemoteConfig>(engine::RemoteConfigSettings{}));
    auto* presenter = scene.services().add(
        std::make_unique<engine::HeadlessInterstitialPresenter>(engine::HeadlessPresenterSettings{}, &scene.clock()));
    scene.services().add(std::make_unique<engine::AdsService>(engine::HouseAdsSettings{}, presenter));
    if (content_.library().loadScene("scenes/game.scene.json", scene).empty()) {
      throw engine::EngineError("bench: the game scene does not load");
    }
    loop.runFrame(kFrameSeconds);
    GameManager::Instance->LoadTrack(1);
    engine::InputSystem::ensure(scene).setControl("<Gamepad>/buttonEast", 1.0f);  // accelerate
    for (int i = 0; i < kFramesToRide; ++i) loop.runFrame(kFrameSeconds);
    bike_ = scene.findWithTag("Player");
    if (!bike_) throw engine::EngineError("bench: no bike on the track");
    start_ = bike_->transform().position() - bike_->transform().forward() * 4.0f;
  }

  void frame() {
    if (bike_->transform().position().z > kLapEndZ) bike_->transform().setPosition(start_);
    loop.runFrame(kFrameSeconds);
  }
  engine::Vec3 where() const { return bike_->transform().position(); }
  float speed() const { return glm::length(bike_->getComponent<engine::Rigidbody>()->velocity()); }

  fixtures::ShippedContent content_;
  engine::Scene scene;
  engine::FrameLoop loop{scene};

 private:
  engine::GameObject* bike_ = nullptr;
  engine::Vec3 start_{0.0f};
};

void BM_GameFrame(benchmark::State& state) {
  GameRide ride;
  for (int i = 0; i < kFramesPerLap; ++i) ride.frame();  // one lap to settle every reused buffer
  if (ride.speed() < 1.0f) state.SkipWithError("the bike is not riding");
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount();
    ride.frame();
    allocations += bench::allocationCount() - before;
  }
  bench::reportAllocationsPerStep(state, allocations);
  state.counters["speed_mps"] = ride.speed();
}

}  // namespace

BENCHMARK(BM_GameFrame);
BENCHMARK_MAIN();

// BM_RideFrame: one drawn frame of the ride BM_GameFrame measures headless (the game scene, a
// steady ride on track 1: bike, rider, follow camera, HUD with the running timer, race managers),
// at 1280 x 720 per quality level, against the single-draw limit of the ride's own triangles.
// The bike is put back near the start before the finish, keeping its speed, so that the measured
// frames never reach the finish. Goal: at most 1.3 x the limit at quality 1.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/render_bench/frame_harness.h"
#include "fixtures/shipped_content.h"
#include "platform/core/core.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/renderer.h"
#include "platform/services/ads_service.h"
#include "platform/services/headless_interstitial_presenter.h"
#include "platform/services/remote_config.h"
#include "race/game_manager.h"

namespace {

constexpr int kFramesToRide = 60 * 7;  // menus in, countdown, under way
constexpr int kFramesPerLap = 60;      // frames of the settling lap
constexpr float kLapEndZ = 12.0f;      // back to the start here, well before the finish (m)

class DrawnRide {
 public:
  explicit DrawnRide(int quality) {
    render_bench::drawInWindow(scene_);
    engine::Renderer::ensure(scene_).setQualityLevel(quality);
    content_.attach(scene_);
    scene_.services().add(std::make_unique<engine::PreferenceStore>(""));
    scene_.services().add(std::make_unique<engine::RemoteConfig>(engine::RemoteConfigSettings{}));
    auto* presenter = scene_.services().add(
        std::make_unique<engine::HeadlessInterstitialPresenter>(engine::HeadlessPresenterSettings{}, &scene_.clock()));
    scene_.services().add(std::make_unique<engine::AdsService>(engine::HouseAdsSettings{}, presenter));
    if (content_.library().loadScene("scenes/game.scene.json", scene_).empty()) {
      throw engine::EngineError("render_bench: the game scene does not load");
    }
    loop_.runFrame(render_bench::kFrameSeconds);
    GameManager::Instance->LoadTrack(1);
    engine::InputSystem::ensure(scene_).setControl("<Gamepad>/buttonEast", 1.0f);  // accelerate
    for (int i = 0; i < kFramesToRide; ++i) loop_.runFrame(render_bench::kFrameSeconds);
    bike_ = scene_.findWithTag("Player");
    if (!bike_) throw engine::EngineError("render_bench: no bike on the track");
    start_ = bike_->transform().position() - bike_->transform().forward() * 4.0f;
    for (int i = 0; i < kFramesPerLap; ++i) frame();  // one lap to settle every reused buffer
  }

  void frame() {
    if (bike_->transform().position().z > kLapEndZ) bike_->transform().setPosition(start_);
    render_bench::drawFrame(loop_);
  }
  float speed() const { return glm::length(bike_->getComponent<engine::Rigidbody>()->velocity()); }
  engine::Scene& scene() { return scene_; }

 private:
  fixtures::ShippedContent content_;
  engine::Scene scene_;
  engine::FrameLoop loop_{scene_};
  engine::GameObject* bike_ = nullptr;
  engine::Vec3 start_{0.0f};
};

void BM_RideFrame(benchmark::State& state) {
  DrawnRide ride(static_cast<int>(state.range(0)));
  if (ride.speed() < 1.0f) state.SkipWithError("the bike is not riding");
  render_bench::SingleDrawCall limit(ride.scene());
  render_bench::measureAgainstLimit(state, ride, ride.scene(), limit);
  state.counters["speed_mps"] = ride.speed();
}
BENCHMARK(BM_RideFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// BM_GameAttempt: one whole headless attempt of track 1, set up as `bikegame --headless` sets up a
// run: the shipped content, the platform services, the run session and the game scene, then a
// script clicks Play at 1 s and Track 1 at 2.5 s and lets the track autopilot ride from 3 s (as
// `{"autopilot": true}` does), until the End Of Level menu is current. Every iteration starts from
// a fresh preference store, as a newcomer's first ride.
//
// Counters: `realtime_x`, game seconds per wall second of the whole attempt, start-up included
// (goal: at least 3000); `ride_realtime_x`, the same without the start-up; `startup_ms`, from
// nothing to the end of the game scene's first frame; `game_s`, the game time of the attempt.
// The argument is the frame rate of the headless frame duration (60: the default; 50: 0.02 s).
//
//   build/<dir>/bench/game_bench/game_bench --benchmark_filter=GameAttempt
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/lifecycle/app_lifecycle.h"
#include "app/script/script_runner.h"
#include "app/wiring/content_scenes.h"
#include "app/wiring/game_script_host.h"
#include "app/wiring/platform_services.h"
#include "app/wiring/replay_option.h"
#include "fixtures/shipped_content.h"
#include "menus/menu_manager.h"
#include "platform/core/errors.h"
#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/files/content_files.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_floor.h"

namespace {

using WallClock = std::chrono::steady_clock;

constexpr const char* kAttemptScript = R"({"steps": [
  {"at": 1, "click": "Play"},
  {"at": 2.5, "click": "Track 1"},
  {"at": 3, "autopilot": true}]})";
constexpr double kGiveUpAfter = 120.0;  // game seconds: the attempt never ended (s)

double secondsSince(WallClock::time_point start) {
  return std::chrono::duration<double>(WallClock::now() - start).count();
}

// The data folder of this benchmark run, emptied before every attempt (a fresh preference store)
// and removed at the end.
std::filesystem::path dataFolder() {
  return std::filesystem::temp_directory_path() / ("game_bench_" + std::to_string(::getpid()));
}

std::filesystem::path freshDataFolder() {
  const std::filesystem::path folder = dataFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// One headless run of the game scene, wired as bikegame's main() wires it.
class HeadlessRun {
 public:
  explicit HeadlessRun(double frameSeconds) {
    options_.headless = true;
    options_.frameSeconds = frameSeconds;
    options_.prefsPath = (freshDataFolder() / "prefs.db").string();
    const std::string root = fixtures::contentRoot();
    content_ = std::make_unique<fixtures::ShippedContent>();
    scene_.services().add(std::make_unique<engine::ContentFiles>(root));
    scene_.random().setSeed(options_.seed);
    content_->attach(scene_);
    app::installPlatformServices(scene_, options_, root);
    app::AppLifecycle::ensure(scene_);
    app::installRunSession(scene_, options_, "game", std::nullopt);
    const auto builder = app::findScene("game", root);
    if (!builder) throw engine::EngineError("bench: no game scene");
    app::SceneContext context{scene_, options_};
    (*builder)(context);
    if (scene_.services().get<engine::PhysicsWorld>()) engine::WorldFloor::ensure(scene_).keepTag("Player");
    app::ScriptParse script = app::parseScript(kAttemptScript);
    if (!script.error.empty()) throw engine::EngineError("bench: " + script.error);
    runner_ = std::make_unique<app::ScriptRunner>(std::move(script.script), scene_, host_, nullptr);
    scene_.addSystem(*runner_, engine::system_order::kScript);
  }
  ~HeadlessRun() { scene_.removeSystem(*runner_); }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  void frame() { loop_.runFrame(static_cast<float>(*options_.frameSeconds)); }
  double gameTime() const { return scene_.clock().time(); }

 private:
  app::Options options_;
  std::unique_ptr<fixtures::ShippedContent> content_;
  engine::Scene scene_;
  engine::FrameLoop loop_{scene_};
  app::GameScriptHost host_{scene_, false, nullptr};
  std::unique_ptr<app::ScriptRunner> runner_;
};

// Watches the menus for the End Of Level menu becoming current.
class EndMenuWatch {
 public:
  EndMenuWatch() {
    id_ = Vorlo::Menus::MenuManager::addCurrentMenuObserver([this](const Vorlo::Menus::Menu* current) {
      if (current && current->MenuType() && current->MenuType()->name() == "End Of Level") reached_ = true;
    });
  }
  ~EndMenuWatch() { Vorlo::Menus::MenuManager::removeCurrentMenuObserver(id_); }
  EndMenuWatch(const EndMenuWatch&) = delete;
  EndMenuWatch& operator=(const EndMenuWatch&) = delete;
  bool reached() const { return reached_; }

 private:
  int id_ = 0;
  bool reached_ = false;
};

void BM_GameAttempt(benchmark::State& state) {
  const double frameSeconds = 1.0 / static_cast<double>(state.range(0));
  double startup = 0.0, ride = 0.0, game = 0.0;
  for (auto _ : state) {
    EndMenuWatch watch;
    const WallClock::time_point start = WallClock::now();
    std::optional<HeadlessRun> run;
    run.emplace(frameSeconds);
    run->frame();
    const double startupSeconds = secondsSince(start);
    while (!watch.reached() && run->gameTime() < kGiveUpAfter) run->frame();
    const double total = secondsSince(start);
    if (!watch.reached()) {
      state.SkipWithError("the attempt never reached the End Of Level menu");
      break;
    }
    startup += startupSeconds;
    ride += total - startupSeconds;
    game += run->gameTime();
    state.PauseTiming();  // the teardown is not part of the attempt
    run.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dataFolder());
  if (state.iterations() == 0 || game == 0.0) return;
  const double n = static_cast<double>(state.iterations());
  state.counters["realtime_x"] = game / (startup + ride);
  state.counters["ride_realtime_x"] = game / ride;
  state.counters["startup_ms"] = 1000.0 * startup / n;
  state.counters["game_s"] = game / n;
}

}  // namespace

BENCHMARK(BM_GameAttempt)->Arg(60)->Arg(50)->Unit(benchmark::kMillisecond);

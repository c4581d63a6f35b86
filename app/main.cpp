// bikegame: command line, then the window or the headless loop.
#include <SDL2/SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frontend/frontend.h"
#include "app/lifecycle/app_lifecycle.h"
#include "app/scene_catalog.h"
#include "app/script/script_runner.h"
#include "app/shutdown_signals.h"
#include "app/trace_writer.h"
#include "app/wiring/content_scenes.h"
#include "app/wiring/game_script_host.h"
#include "app/wiring/heap_trimmer.h"
#include "app/wiring/platform_services.h"
#include "app/wiring/replay_option.h"
#include "app/wiring/track_option.h"
#include "events/float_variable.h"
#include "events/game_event.h"
#include "menus/menu_manager.h"
#include "platform/content/content_library.h"
#include "platform/core/errors.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/files/content_files.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_floor.h"

#ifndef BIKEGAME_VERSION
#define BIKEGAME_VERSION "0.0.0"
#endif
#ifndef BIKEGAME_CONTENT_DIR
#define BIKEGAME_CONTENT_DIR "content"
#endif

namespace {

// From SIGINT or SIGTERM to the end of the process, stuck or not.
constexpr std::chrono::milliseconds kShutdownGrace{800};

// Whether a video system with a real screen opens here: asking it is the only test that holds on
// every platform (phones and some desktops have no DISPLAY variable). SDL falls back to its
// invisible offscreen driver when nothing else opens; that counts only when asked for by name
// (SDL_VIDEODRIVER=offscreen draws screenshots without any display). SDL's reason is kept.
bool hasDisplay(std::string& reason) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = (name == "offscreen" || name == "dummy") && !(asked && name == asked);
  const bool any = SDL_GetNumVideoDisplays() > 0 && !invisible;
  if (invisible) reason = "no video system opens but SDL's invisible '" + name + "' driver";
  else if (!any) reason = "the video system reports no screen";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return any;
}

// Whether the run has reached the stop asked for on the command line.
bool reachedLimit(const app::Options& options, const engine::Clock& clock) {
  if (options.frames && clock.frameCount() >= *options.frames) return true;
  // Frame durations are floats: game time lands a hair short of round figures.
  if (options.seconds && clock.time() >= *options.seconds - 1e-6) return true;
  return false;
}

// The content folder: the one asked for, else ./content when the game runs from its source tree,
// else the one it was built from.
std::string contentFolder(const app::Options& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  std::error_code error;
  if (std::filesystem::is_directory("content", error)) return "content";
  return BIKEGAME_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "bikegame: %s\n", parsed.error.c_str());
    return 2;
  }
  app::Options options = parsed.options;
  // First, before any thread starts (they must not take the signals), and so destroyed last.
  app::ShutdownSignals signals(kShutdownGrace);
  if (options.help) {
    std::fputs(app::usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("bikegame %s\n", BIKEGAME_VERSION);
    return 0;
  }
  if (std::string reason; !options.headless && !hasDisplay(reason)) {
    std::fprintf(stderr,
                 "bikegame: no display found (%s).\n"
                 "Run it on a desktop, under xvfb-run, or with --headless.\n",
                 reason.c_str());
    return 1;
  }
  signals.start();
  if (options.headless && !options.screenshotPath.empty()) {
    std::fprintf(stderr, "bikegame: --screenshot needs the window: a headless run draws no pixels.\n");
    return 2;
  }

  // A malformed script is refused before anything starts.
  std::optional<app::Script> script;
  if (!options.scriptPath.empty()) {
    app::ScriptParse parsedScript = app::loadScript(options.scriptPath);
    if (!parsedScript.error.empty()) {
      std::fprintf(stderr, "bikegame: script '%s' refused: %s\n", options.scriptPath.c_str(),
                   parsedScript.error.c_str());
      return 2;
    }
    script = std::move(parsedScript.script);
  }
  // So is a run file that cannot be replayed; a good one says what to play.
  std::optional<replay::Run> replayRun;
  if (!options.replayPath.empty()) {
    app::ReplayLoad load = app::loadReplay(options.replayPath);
    if (!load.run) {
      std::fprintf(stderr, "bikegame: %s\n", load.error.c_str());
      return 2;
    }
    app::takeReplaySettings(options, *load.run);
    replayRun = std::move(load.run);
  }
  const std::string contentDir = contentFolder(options);
  std::error_code folderError;
  if (!std::filesystem::is_directory(contentDir, folderError)) {
    std::fprintf(stderr, "bikegame: the content folder '%s' does not exist\n", contentDir.c_str());
    return 1;
  }

  if (options.track) {
    if (const std::string refusal = app::trackRefusal(contentDir, *options.track); !refusal.empty()) {
      std::fprintf(stderr, "bikegame: %s\n", refusal.c_str());
      return 2;
    }
  }

  const std::string sceneName = options.scene.empty() ? "game" : options.scene;
  const std::optional<app::SceneCatalog::Builder> builder = app::findScene(sceneName, contentDir);
  if (!builder) {
    std::string known;
    for (const std::string& line : app::sceneCatalog().describe()) known += "\n  " + line;
    for (const std::string& line : app::describeContentScenes(contentDir)) known += "\n  " + line;
    std::fprintf(stderr, "bikegame: unknown scene '%s'. Scenes:%s\n", sceneName.c_str(), known.c_str());
    return 2;
  }

  // Before the window and the game are made, so that loading them counts as the heap's growth.
  app::HeapTrimmer heapTrimmer;
  // Declared before the scene: the window and its GL context outlive the renderer's GL objects.
  std::unique_ptr<app::Frontend> frontend;
  try {
    frontend = options.headless ? app::makeHeadlessFrontend(options) : app::makeWindowFrontend(options);
  } catch (const engine::EngineError& error) {
    std::fprintf(stderr, "bikegame: %s\n", error.what());
    return 1;
  }

  // The game's data outlives the scene that uses it.
  engine::ContentLibrary content(contentDir);
  engine::Scene scene;
  scene.services().add(std::make_unique<engine::ContentFiles>(contentDir));
  scene.random().setSeed(options.seed);
  engine::FrameLoop loop(scene);
  std::unique_ptr<app::TraceWriter> trace;
  if (!options.tracePath.empty()) {
    trace = std::make_unique<app::TraceWriter>(options.tracePath, scene.clock());
    if (!trace->ok()) {
      std::fprintf(stderr, "bikegame: cannot write the trace file '%s'\n", options.tracePath.c_str());
      return 1;
    }
  }
  const int raiseObserver = Vorlo::GameEvents::GameEvent::addRaiseObserver([&](const auto& event) {
    if (trace) trace->write("event", {{"name", event.name()}});
  });
  const int menuObserver = Vorlo::Menus::MenuManager::addCurrentMenuObserver([&](const Vorlo::Menus::Menu* current) {
    if (!trace) return;
    nlohmann::json name = nullptr;
    if (current && current->MenuType()) name = current->MenuType()->name();
    trace->write("menu", {{"current", name}});
  });

  const int requestObserver = Vorlo::Menus::MenuManager::addMenuRequestObserver(
      [&](const Vorlo::EnumTags::EnumTag* tag, const char* easeOutTo, const char* easeInFrom) {
        if (!trace) return;
        const nlohmann::json name = tag ? nlohmann::json(tag->name()) : nlohmann::json(nullptr);
        trace->write("menu-request", {{"menu", name}, {"out", easeOutTo}, {"in", easeInFrom}});
      });

  try {
    frontend->attach(scene);
  } catch (const engine::EngineError& error) {
    std::fprintf(stderr, "bikegame: cannot start drawing: %s\n", error.what());
    return 1;
  }

  engine::Log::info(std::string("bikegame ") + BIKEGAME_VERSION + " starting scene '" + sceneName + "' (" +
                    frontend->modeName() + ")");
  content.loadAssets();
  content.attach(scene);
  app::installPlatformServices(scene, options, contentDir);
  app::AppLifecycle::ensure(scene);  // leaving the game pauses it and saves the store
  if (options.track) app::chooseTrack(scene, *options.track);
  app::installRunSession(scene, options, sceneName, std::move(replayRun));
  app::SceneContext context{scene, options};
  (*builder)(context);
  // Whatever leaves the world is removed; the bike is the game's to deal with (its track's
  // "Ground" floor crashes it).
  if (scene.services().get<engine::PhysicsWorld>()) engine::WorldFloor::ensure(scene).keepTag("Player");

  app::GameScriptHost host(scene, !options.headless, [&](const std::string& name) -> std::optional<float> {
    if (auto* variable = dynamic_cast<FloatVariable*>(content.findAssetByName(name))) return variable->Value();
    return std::nullopt;
  });
  std::unique_ptr<app::ScriptRunner> runner;
  if (script) {
    runner = std::make_unique<app::ScriptRunner>(std::move(*script), scene, host, trace.get());
    scene.addSystem(*runner, engine::system_order::kScript);
  }

  while (!signals.quitRequested() && !frontend->quitRequested() && !reachedLimit(options, scene.clock()) &&
         !(runner && runner->quitRequested()) && !app::replayFinished(scene)) {
    loop.runFrame(frontend->nextFrameSeconds());
    host.takePendingScreenshot();
    frontend->afterFrame(scene);
    heapTrimmer.afterFrame();
  }
  if (signals.quitRequested()) {
    engine::Log::info(std::string("Stopping on ") + (signals.signalNumber() == SIGINT ? "SIGINT" : "SIGTERM"));
  }
  if (runner) scene.removeSystem(*runner);
  // A run asked for and not written is a failed run for the script or job that wanted it.
  const bool recorded = app::endRecording(scene, options);
  Vorlo::GameEvents::GameEvent::removeRaiseObserver(raiseObserver);
  Vorlo::Menus::MenuManager::removeCurrentMenuObserver(menuObserver);
  Vorlo::Menus::MenuManager::removeMenuRequestObserver(requestObserver);
  const int status = frontend->finish();
  engine::Log::info("bikegame stopped after " + std::to_string(scene.clock().frameCount()) + " frames");
  if (trace) trace->writeEnd();
  return status == 0 && !recorded ? 1 : status;
}

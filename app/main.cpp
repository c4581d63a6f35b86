// bikegame: command line, then the window or the headless loop.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frontend/frontend.h"
#include "app/scene_catalog.h"
#include "app/trace_writer.h"
#include "platform/core/errors.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

#ifndef BIKEGAME_VERSION
#define BIKEGAME_VERSION "0.0.0"
#endif

namespace {

volatile std::sig_atomic_t gQuitSignal = 0;

void onSignal(int) { gQuitSignal = 1; }

bool hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Whether the run has reached the stop asked for on the command line.
bool reachedLimit(const app::Options& options, const engine::Clock& clock) {
  if (options.frames && clock.frameCount() >= *options.frames) return true;
  if (options.seconds && clock.time() >= *options.seconds - 1e-9) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "bikegame: %s\n", parsed.error.c_str());
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("bikegame %s\n", BIKEGAME_VERSION);
    return 0;
  }
  if (!options.headless && !hasDisplay()) {
    std::fprintf(stderr,
                 "bikegame: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Run it on a desktop, under xvfb-run, or with --headless.\n");
    return 1;
  }
  if (options.headless && !options.screenshotPath.empty()) {
    std::fprintf(stderr, "bikegame: --screenshot needs the window: a headless run draws no pixels.\n");
    return 2;
  }

  const std::string sceneName = options.scene.empty() ? "empty" : options.scene;
  const app::SceneCatalog::Builder* builder = app::sceneCatalog().find(sceneName);
  if (!builder) {
    std::string known;
    for (const std::string& line : app::sceneCatalog().describe()) known += "\n  " + line;
    std::fprintf(stderr, "bikegame: unknown scene '%s'. Scenes:%s\n", sceneName.c_str(), known.c_str());
    return 2;
  }

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  // Declared before the scene: the window and its GL context outlive the renderer's GL objects.
  std::unique_ptr<app::Frontend> frontend;
  try {
    frontend = options.headless ? app::makeHeadlessFrontend(options) : app::makeWindowFrontend(options);
  } catch (const engine::EngineError& error) {
    std::fprintf(stderr, "bikegame: %s\n", error.what());
    return 1;
  }

  engine::Scene scene;
  engine::FrameLoop loop(scene);
  std::unique_ptr<app::TraceWriter> trace;
  if (!options.tracePath.empty()) {
    trace = std::make_unique<app::TraceWriter>(options.tracePath, scene.clock());
    if (!trace->ok()) {
      std::fprintf(stderr, "bikegame: cannot write the trace file '%s'\n", options.tracePath.c_str());
      return 1;
    }
  }

  try {
    frontend->attach(scene);
  } catch (const engine::EngineError& error) {
    std::fprintf(stderr, "bikegame: cannot start drawing: %s\n", error.what());
    return 1;
  }

  engine::Log::info(std::string("bikegame ") + BIKEGAME_VERSION + " starting scene '" + sceneName + "' (" +
                    frontend->modeName() + ")");
  app::SceneContext context{scene, options};
  (*builder)(context);

  while (!gQuitSignal && !frontend->quitRequested() && !reachedLimit(options, scene.clock())) {
    loop.runFrame(frontend->nextFrameSeconds());
    frontend->afterFrame(scene);
  }
  const int status = frontend->finish();
  engine::Log::info("bikegame stopped after " + std::to_string(scene.clock().frameCount()) + " frames");
  if (trace) trace->writeEnd();
  return status;
}

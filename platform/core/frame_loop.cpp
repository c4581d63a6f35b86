/*
 * Drives one frame by calling the scene's phases and its systems' hooks in turn. Systems are
 * called through runGuarded, so one that throws a std::exception is logged and the others still
 * run. The order matters: a system that renders sees the results of the late step.
 */
#include "platform/core/frame_loop.h"

#include <algorithm>

#include "platform/core/hook_guard.h"
#include "platform/core/scene.h"

namespace engine {

void FrameLoop::runFrame(float unscaledSeconds) {
  Clock& clock = scene_.clock();
  clock.beginFrame(unscaledSeconds);
  // A copy without reallocation in the steady state: systems added during the frame join the next.
  systems_.assign(scene_.systems().begin(), scene_.systems().end());

  for (FrameSystem* s : systems_) runGuarded("input", nullptr, [s] { s->pollInput(); });

  const int steps = clock.takeFixedSteps();
  // Components and systems alternate step by step: two due steps run fixedUpdate, physics,
  // fixedUpdate, physics, not both fixedUpdates first.
  for (int i = 0; i < steps; ++i) {
    scene_.runFixedStep();
    for (FrameSystem* s : systems_) {
      runGuarded("physics step", nullptr, [&] { s->physicsStep(clock.fixedDeltaTime()); });
    }
  }

  scene_.runFrameStep();
  scene_.runScheduled();
  for (FrameSystem* s : systems_)
    runGuarded("after frame step", nullptr, [&] { s->afterFrameStep(clock.deltaTime()); });
  for (FrameSystem* s : systems_) runGuarded("animation", nullptr, [&] { s->animate(clock.deltaTime()); });
  scene_.runLateStep();
  for (FrameSystem* s : systems_) runGuarded("render", nullptr, [s] { s->render(); });
  scene_.flushDestroyed();
  for (FrameSystem* s : systems_) runGuarded("end of frame", nullptr, [s] { s->endFrame(); });
}

}  // namespace engine

// One frame of the game, in the engine's fixed order:
//   1. input (systems poll devices and route pointer events)
//   2. fixed steps due on the game clock: every component's fixedUpdate, then each system's
//      physics step (simulation, then contact and trigger notifications)
//   3. frame steps (update), then delayed calls and routines, then systems' after-frame work
//      (tweens)
//   4. animation (animators, then rig constraints)
//   5. late steps (lateUpdate: the follow camera)
//   6. render (per camera, then the UI)
//   7. deferred destruction
#pragma once

#include <vector>

namespace engine {

class Scene;

// A service that takes part in the frame (physics, tweens, animation, renderer, input...).
// Every hook is optional.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void pollInput() {}
  // One physics step of `seconds`, after the components' fixed steps.
  virtual void physicsStep(float /*seconds*/) {}
  // After the frame steps and scheduled work; `seconds` is the game clock's frame step.
  virtual void afterFrameStep(float /*seconds*/) {}
  virtual void animate(float /*seconds*/) {}
  virtual void render() {}
  virtual void endFrame() {}
};

// Runs the frames of one scene, with the systems the scene holds (Scene::addSystem).
class FrameLoop {
 public:
  explicit FrameLoop(Scene& scene) : scene_(scene) {}

  // Runs one whole frame that lasted `unscaledSeconds` of real time.
  void runFrame(float unscaledSeconds);

  Scene& scene() { return scene_; }

 private:
  Scene& scene_;
  std::vector<FrameSystem*> systems_;  // the scene's systems, copied at the start of each frame
};

}  // namespace engine

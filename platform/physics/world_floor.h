// The bottom of the world. A body that leaves the world (off the edge of the terrain, through a
// gap in it) would otherwise fall for ever, costing a physics step each frame and never coming
// back: once it is below the floor's height its object is removed, with one log line. Tracks put a
// solid "Ground" floor above this height, so a bike that leaves the world crashes on it the
// normal way; objects with a kept tag (the game keeps its bike) are never removed here.
//
// A scene service and a frame system run after the physics step; a scene without one has no
// bottom.
#pragma once

#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/object.h"

namespace engine {

class Scene;
class Rigidbody;

class WorldFloor final : public FrameSystem {
 public:
  // Well below any terrain the game builds (m).
  static constexpr float kDefaultHeight = -500.0f;

  // `of` finds the scene's floor or throws EngineError; `ensure` makes one at kDefaultHeight (and
  // adds it to the scene's services and systems) on first use.
  static WorldFloor& of(const Scene& scene);
  static WorldFloor& ensure(Scene& scene);

  explicit WorldFloor(Scene& scene, float height = kDefaultHeight);

  // World y below which bodies are removed (m); must be finite.
  void setHeight(float y);
  float height() const { return height_; }
  // Objects with this tag, and everything under them, are left to fall (their game deals with them).
  void keepTag(std::string tag);

  void physicsStep(float seconds) override;

 private:
  bool kept(const Rigidbody& body) const;
  void refreshKnownBodies();

  Scene& scene_;
  float height_;
  std::vector<std::string> keptTags_;
  // Every rigid body of the scene, on active objects or not, in the scene's order, as of the
  // scene's component count `knownAt_`: searching the whole scene every step costs more than the
  // physics of a small world.
  std::vector<Ref<Rigidbody>> knownBodies_;
  unsigned long long knownAt_ = 0;
  std::vector<Rigidbody*> found_;   // scratch of the search
  std::vector<Rigidbody*> bodies_;  // reused every step
};

}  // namespace engine

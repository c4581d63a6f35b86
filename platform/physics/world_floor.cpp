#include "platform/physics/world_floor.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

namespace engine {

WorldFloor& WorldFloor::of(const Scene& scene) { return scene.services().require<WorldFloor>(); }

WorldFloor& WorldFloor::ensure(Scene& scene) {
  if (WorldFloor* existing = scene.services().get<WorldFloor>()) return *existing;
  WorldFloor* floor = scene.services().add(std::make_unique<WorldFloor>(scene));
  scene.addSystem(*floor, system_order::kWorldFloor);
  return *floor;
}

WorldFloor::WorldFloor(Scene& scene, float height) : scene_(scene), height_(kDefaultHeight) { setHeight(height); }

void WorldFloor::setHeight(float y) {
  if (!std::isfinite(y)) throw EngineError("WorldFloor: the floor's height must be finite");
  height_ = y;
}

void WorldFloor::keepTag(std::string tag) { keptTags_.push_back(std::move(tag)); }

// A kept object keeps the bodies of its whole hierarchy (a bike keeps its rider).
bool WorldFloor::kept(const Rigidbody& body) const {
  for (const Transform* t = &body.transform(); t; t = t->parent()) {
    for (const std::string& tag : keptTags_) {
      if (t->gameObject().tag() == tag) return true;
    }
  }
  return false;
}

void WorldFloor::refreshKnownBodies() {
  if (knownAt_ == scene_.componentsMade()) return;
  found_.clear();
  scene_.findObjectsOfType(found_, true);
  knownBodies_.assign(found_.begin(), found_.end());
  knownAt_ = scene_.componentsMade();
}

void WorldFloor::physicsStep(float) {
  refreshKnownBodies();
  // What a search of the active objects would find now, in the same order.
  bodies_.clear();
  for (const Ref<Rigidbody>& known : knownBodies_) {
    if (Rigidbody* body = known.get(); body && body->isAlive() && body->gameObject().activeInHierarchy())
      bodies_.push_back(body);
  }
  for (Rigidbody* body : bodies_) {
    // A destroyed object's children are found no more, so each object is removed (and logged) once.
    // The height first: asking whether a body is kept compares tags up its hierarchy.
    if (!body->isAlive()) continue;
    const float y = body->transform().position().y;
    if (!(y < height_) || kept(*body)) continue;
    std::ostringstream line;
    line << "'" << body->gameObject().name() << "' fell below the world floor (y = " << height_ << " m); removed it";
    Log::warning(line.str());
    scene_.destroy(body->gameObject());
  }
}

}  // namespace engine

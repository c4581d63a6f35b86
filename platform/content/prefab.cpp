/*
 * Turns a loaded document into live objects in a scene. Both instantiate overloads throw when no
 * document is set, let the document build its roots, and hand back the first root; they differ in
 * whether that root is given a world pose.
 */
#include "platform/content/prefab.h"

#include "platform/content/object_document.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"

namespace engine {

Prefab::Prefab(std::string resourcePath) : resourcePath_(std::move(resourcePath)) { setName(resourcePath_); }

Prefab::~Prefab() = default;

namespace {
// An empty list becomes an exception here, so both overloads can return a reference.
GameObject& only(const std::vector<GameObject*>& roots, const std::string& path) {
  if (roots.empty()) throw MissingReferenceError("The prefab \"" + path + "\" could not be loaded");
  return *roots.front();
}
}  // namespace

GameObject& Prefab::instantiate(Scene& scene, Transform* parent) const {
  if (!document_) throw MissingReferenceError("The prefab \"" + resourcePath_ + "\" could not be loaded");
  return only(document_->build(scene, parent), resourcePath_);
}

GameObject& Prefab::instantiate(Scene& scene, const Vec3& position, const Quat& rotation, Transform* parent) const {
  if (!document_) throw MissingReferenceError("The prefab \"" + resourcePath_ + "\" could not be loaded");
  return only(document_->build(scene, parent, Pose{position, rotation}), resourcePath_);
}

}  // namespace engine

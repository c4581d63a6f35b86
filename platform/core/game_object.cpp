/*
 * Tracks an object's active state and owned components; the scene reacts by waking or disabling
 * them, so hooks can run inside setActive and attachComponent.
 */
#include "platform/core/game_object.h"

#include "platform/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene) {
  setName(std::move(name));
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform_->owner_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active || !isAlive()) return;
  // Under an inactive ancestor both readings are false, so only the flag changes and no hook runs.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  if (wasActive != activeInHierarchy()) scene_->onActiveChanged(*this);
}

Component& GameObject::attachComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // Set before registering, which may call awake at once.
  ref.owner_ = this;
  components_.push_back(std::move(component));
  scene_->registerComponent(ref);
  return ref;
}

// Clears references only; the memory stays until Scene::flushDestroyed.
void GameObject::markTreeDestroyed() {
  for (Transform* child : transform_->children()) child->gameObject().markTreeDestroyed();
  for (auto& c : components_) c->markDestroyed();
  markDestroyed();
}

}  // namespace engine

// A named, tagged node of the scene: owns its Transform and its components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;

namespace detail {
// The component as a T, or nullptr. The per-frame searches of the scene test thousands of
// components a frame: for a final T, comparing the dynamic type is exact and far cheaper than a
// dynamic_cast, which walks the class hierarchy.
template <class T>
T* componentAs(Component* component) {
  if constexpr (std::is_final_v<T>) {
    return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}
}  // namespace detail

class GameObject final : public Object {
 public:
  // Objects are made by Scene::createObject.
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its ancestors.
  bool activeInHierarchy() const;
  // Activating wakes and enables components of the subtree that become active; deactivating
  // disables them (their routines and delayed calls stop).
  void setActive(bool active);

  // Adds a component. Outside a construction batch it is woken and enabled at once (when the
  // object is active); inside one, when the batch closes.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attachComponent(std::move(component));
    return ref;
  }
  Component& attachComponent(std::unique_ptr<Component> component);

  // First live component of type T on this object, or nullptr.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = detail::componentAs<T>(c.get()); typed && c->isAlive()) return typed;
    }
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* typed = detail::componentAs<T>(c.get()); typed && c->isAlive()) out.push_back(typed);
    }
  }
  // On this object or its descendants, depth first; inactive objects are skipped unless asked for.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // On this object or its ancestors, nearest first.
  template <class T>
  T* getComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Place in the scene's creation order: the order of the scene's searches (findObjectsOfType).
  unsigned long long creationIndex() const { return creationIndex_; }

 private:
  friend class Scene;
  friend class Transform;
  void markTreeDestroyed();

  Scene* scene_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  Transform* transform_ = nullptr;  // also components_[0]
  unsigned long long creationIndex_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* own = getComponent<T>()) return own;
  for (Transform* child : transform_->children()) {
    if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  getComponents<T>(out);
  for (Transform* child : transform_->children()) child->gameObject().getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (T* found = t->gameObject().getComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace engine

// Per-scene services (the physics world, the renderer, the audio engine, ...), each owned by the
// scene and found by type. The frame loop calls the FrameSystem hooks of those that are systems.
#pragma once

#include <algorithm>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class FrameSystem;

class SceneServices {
 public:
  SceneServices() = default;
  SceneServices(const SceneServices&) = delete;
  SceneServices& operator=(const SceneServices&) = delete;
  // Destroyed in reverse order of addition.
  ~SceneServices() { clear(); }

  // Adds `service` (replacing none: a second service of the same type is refused and returned
  // as null). Returns the stored service.
  template <class T>
  T* add(std::unique_ptr<T> service) {
    if (get<T>()) return nullptr;
    T* raw = service.get();
    entries_.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service))});
    return raw;
  }
  template <class T>
  T* get() const {
    for (const Entry& e : entries_) {
      if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.object.get());
    }
    return nullptr;
  }
  // The service of type T; throws EngineError when the scene has none (see the `X::of` / `X::ensure`
  // convention in docs/conventions.md).
  template <class T>
  T& require() const {
    if (T* found = get<T>()) return *found;
    throwMissing(typeid(T));
  }
  void clear() {
    while (!entries_.empty()) entries_.pop_back();
  }

 private:
  [[noreturn]] static void throwMissing(const std::type_info& type);
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> object;  // shared_ptr<void> remembers the right deleter
  };
  std::vector<Entry> entries_;
};

}  // namespace engine

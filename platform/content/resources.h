// The scene service through which game code loads prefabs by Resources path ("Tracks/Track 3").
#pragma once

#include <string_view>

#include "platform/content/content_library.h"

namespace engine {

class Scene;

class Resources {
 public:
  explicit Resources(ContentLibrary& library) : library_(library) {}

  // The prefab at `path`, or nullptr when there is none (the reason is logged).
  Prefab* load(std::string_view path) const { return library_.loadPrefab(path); }
  ContentLibrary& library() const { return library_; }

  // The Resources of `scene`; throws MissingReferenceError when no content library is attached.
  static Resources& of(const Scene& scene);

 private:
  ContentLibrary& library_;
};

}  // namespace engine

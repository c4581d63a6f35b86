/*
 * Finds a picture by comparing whole descriptions one after another, and builds and stores it on
 * the first miss. The list only grows, so each distinct description adds to the cost of later
 * lookups.
 */
#include "platform/ui/picture_cache.h"

#include <memory>

#include "platform/core/scene.h"

namespace engine {
namespace {

// Every parameter, the unused ones included: two descriptions that differ anywhere stay apart.
bool sameDescription(const PictureDescription& a, const PictureDescription& b) {
  return a.kind == b.kind && a.width == b.width && a.height == b.height && a.radius == b.radius && a.size == b.size &&
         a.points == b.points && a.innerRatio == b.innerRatio && a.path == b.path && a.color == b.color;
}

}  // namespace

PictureCache& PictureCache::ensure(Scene& scene) {
  if (auto* existing = scene.services().get<PictureCache>()) return *existing;
  return *scene.services().add(std::make_unique<PictureCache>());
}

Sprite PictureCache::picture(const PictureDescription& description) {
  for (const auto& [built, sprite] : built_) {
    if (sameDescription(built, description)) return sprite;
  }
  // Built before anything is stored: a throw leaves the list unchanged. The null sprite of "none"
  // is stored like the others.
  Sprite sprite = buildPicture(description);
  built_.emplace_back(description, sprite);
  return sprite;
}

}  // namespace engine

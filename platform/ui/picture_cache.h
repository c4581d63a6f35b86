// The scene's generated pictures, one per description: the level select's 15 stars and the end
// menu's are one picture, built once (and uploaded once when drawn) instead of once per image.
#pragma once

#include <utility>
#include <vector>

#include "platform/ui/picture_description.h"

namespace engine {

class Scene;

class PictureCache {
 public:
  // The scene's cache, made on first use (a scene service).
  static PictureCache& ensure(Scene& scene);

  // The picture of `description`, built on the first request; throws EngineError as buildPicture
  // does.
  Sprite picture(const PictureDescription& description);

 private:
  std::vector<std::pair<PictureDescription, Sprite>> built_;
};

}  // namespace engine

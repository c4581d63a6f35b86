// A generated interface picture described by parameters, so that content files can give an image
// its picture without shipping image files. Each kind reads only its own parameters.
#pragma once

#include <string>
#include <vector>

#include "platform/math/types.h"

#include "platform/ui/picture.h"

namespace engine {

struct PictureDescription {
  std::string kind = "none";  // "none" (a flat rectangle), "roundedPanel", "star", "padlock", "disc" or "trackMap"
  int width = 64;             // roundedPanel (pixels)
  int height = 64;            // roundedPanel (pixels)
  float radius = 12.0f;       // roundedPanel: corner radius (pixels)
  int size = 64;              // star, padlock, disc, trackMap: width and height (pixels)
  int points = 5;             // star: tips, >= 3
  float innerRatio = 0.45f;   // star: inner radius over outer, 0..1
  std::vector<Vec2> path;     // trackMap: the road's control points seen from above (x, z in metres)
  Vec4 color{0.42f, 0.62f, 0.30f, 1.0f};  // trackMap: the land's colour
};

// The picture, or none for "none". Throws EngineError for an unknown kind or parameters out of range.
Sprite buildPicture(const PictureDescription& description);
// Why `description` cannot be built, or an empty text when it can.
std::string pictureDescriptionProblem(const PictureDescription& description);

}  // namespace engine

// Pictures the renderer samples: RGBA8 pixels made in code (no image files in the game's data).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/types.h"

namespace engine {

struct Texture {
  int width = 0;                   // pixels
  int height = 0;                  // pixels
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, first row at the bottom (v = 0)
  bool repeat = true;              // wrap around outside 0..1 (otherwise clamp to the edge)

  // An opaque texture of one colour; throws EngineError for a size below 1 x 1.
  static Texture solid(int width, int height, const Vec3& color);
  void setPixel(int x, int y, const Vec4& color);  // colour 0..1; coordinates outside are ignored
};

// The next mipmap level of `t`: half its size in each direction (rounded down, at least 1), each
// pixel the mean of the 2 x 2 pixels it covers (the last row or column repeated at an odd edge).
// Made here rather than by the GL driver, which would compile shaders to do it.
Texture halfSize(const Texture& t);

// A checker of `cells` x `cells` squares alternating between two colours.
Texture makeCheckerTexture(int size, int cells, const Vec3& a, const Vec3& b);
// Asphalt across a road ribbon (u across, v along): grey grain, white edge lines and a dashed
// centre line, one dash per texture repeat.
Texture makeRoadTexture();

}  // namespace engine

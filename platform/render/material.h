// How a surface is shaded: a base colour, an optional texture, and the scene's simple lighting
// (one sun, ambient, fog). A surface with an opacity below 1 is see-through: it is drawn after
// everything opaque and the sky, blended over them, writes no depth and casts no shadow.
// Limitation: see-through surfaces are not sorted among themselves, which suits one see-through
// object at a time (a ghost) but not nested glass.
#pragma once

#include <memory>

#include "platform/math/types.h"
#include "platform/render/texture.h"

namespace engine {

struct Material {
  Vec4 baseColor{1.0f};                    // RGB 0..1; alpha is unused (see opacity)
  std::shared_ptr<const Texture> texture;  // multiplies the base colour; none = white
  Vec2 textureScale{1.0f};                 // texture repeats per uv unit
  float specular = 0.0f;                   // strength of the sun's highlight (0..1)
  bool unlit = false;                      // ignore lighting and shadows (markers, emissive parts)
  float opacity = 1.0f;                    // 0 (invisible) .. 1 (opaque); below 1 blends over what is behind
};

}  // namespace engine

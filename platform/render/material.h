// How a surface is shaded: a base colour, an optional texture, and the scene's simple lighting
// (one sun, ambient, fog).
#pragma once

#include <memory>

#include "platform/math/types.h"
#include "platform/render/texture.h"

namespace engine {

struct Material {
  Vec4 baseColor{1.0f};                     // RGB 0..1; meshes are drawn opaque, alpha is unused
  std::shared_ptr<const Texture> texture;   // multiplies the base colour; none = white
  Vec2 textureScale{1.0f};                  // texture repeats per uv unit
  float specular = 0.0f;                    // strength of the sun's highlight (0..1)
  bool unlit = false;                       // ignore lighting and shadows (markers, emissive parts)
};

}  // namespace engine

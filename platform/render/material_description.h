// A surface material described by parameters, for content files: the base colour and shading
// switches of a Material, and its texture as a generated picture rather than an image file.
#pragma once

#include <memory>
#include <string>

#include "platform/math/types.h"
#include "platform/render/material.h"

namespace engine {

struct TextureDescription {
  std::string kind = "none";      // "none", "checker" or "road"
  int size = 64;                  // checker: width and height (pixels)
  int cells = 8;                  // checker: squares per side
  Vec3 colorA{1.0f};              // checker: RGB 0..1
  Vec3 colorB{0.5f, 0.5f, 0.5f};  // checker: RGB 0..1
};

struct MaterialDescription {
  Vec4 baseColor{1.0f};  // RGB 0..1; alpha unused
  TextureDescription texture;
  Vec2 textureScale{1.0f};  // texture repeats per uv unit
  float specular = 0.0f;    // 0..1
  bool unlit = false;
  float opacity = 1.0f;  // 0..1; below 1 the surface is see-through
};

// The asphalt of every road (makeRoadTexture has no parameters): made on the first request and
// shared after it, so loading another track does not paint it again.
std::shared_ptr<const Texture> sharedRoadTexture();

// The parts of `material` a description holds (a texture made in code reads as "none").
MaterialDescription describeMaterial(const Material& material);
// Throws EngineError for an unknown texture kind or a texture the generator refuses.
Material buildMaterial(const MaterialDescription& description);
// Why `description` cannot be built, or an empty text when it can.
std::string materialDescriptionProblem(const MaterialDescription& description);

}  // namespace engine

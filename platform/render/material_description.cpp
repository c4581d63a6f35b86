/*
 * Converts between a Material and its plain parameters, generating the texture from the named
 * kind. The problem check runs buildMaterial itself and returns the message of its EngineError, so
 * a new rule added there also reaches the check.
 */
#include "platform/render/material_description.h"

#include <memory>

#include "platform/core/errors.h"
#include "platform/render/texture.h"

namespace engine {

std::shared_ptr<const Texture> sharedRoadTexture() {
  // A function-local static is initialized once, even when several threads ask together, and its
  // reference keeps the texture alive until the program exits.
  static const std::shared_ptr<const Texture> road = std::make_shared<const Texture>(makeRoadTexture());
  return road;
}

MaterialDescription describeMaterial(const Material& material) {
  MaterialDescription d;
  d.baseColor = material.baseColor;
  d.textureScale = material.textureScale;
  d.specular = material.specular;
  d.unlit = material.unlit;
  d.opacity = material.opacity;
  return d;
}

Material buildMaterial(const MaterialDescription& d) {
  Material m;
  m.baseColor = d.baseColor;
  m.textureScale = d.textureScale;
  m.specular = d.specular;
  m.unlit = d.unlit;
  m.opacity = d.opacity;
  const TextureDescription& t = d.texture;
  if (t.kind == "checker") {
    // Checked before any pixels are made; 64 pixels accept up to 64 cells, so a square is never
    // narrower than one pixel.
    if (t.size < 1 || t.size > 4096 || t.cells < 1 || t.cells > t.size) {
      throw EngineError("a checker texture needs a size of 1 to 4096 pixels and 1 to size cells");
    }
    m.texture = std::make_shared<const Texture>(makeCheckerTexture(t.size, t.cells, t.colorA, t.colorB));
  } else if (t.kind == "road") {
    m.texture = sharedRoadTexture();
  } else if (t.kind != "none") {
    throw EngineError("unknown texture kind \"" + t.kind + "\" (expected none, checker or road)");
  }
  return m;
}

std::string materialDescriptionProblem(const MaterialDescription& description) {
  if (description.texture.kind == "road") return {};  // fixed parameters; nothing to refuse
  try {
    // A valid checker texture is really painted here and then dropped, so checking costs as much
    // as building.
    buildMaterial(description);
  } catch (const EngineError& e) {
    return e.what();
  }
  return {};
}

}  // namespace engine

// Draws a mesh at its object's world pose with a material.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material)
      : mesh_(std::move(mesh)), material_(std::move(material)) {}

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  // Meshes are shared and immutable; a new shape is a new mesh.
  void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  void setMaterial(Material material) { material_ = std::move(material); }
  // Whether the mesh casts sun shadows (at the quality levels that have them).
  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool cast) { castShadows_ = cast; }

  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<const Mesh> mesh_;
  Material material_;
  bool castShadows_ = true;
};

}  // namespace engine

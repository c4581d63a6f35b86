#include "race/replay/ghost_model.h"

#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

namespace replay {
namespace {

void copyBelow(engine::Scene& scene, const engine::Transform& from, engine::Transform& to, float opacity,
               const engine::Vec3& tint) {
  for (const engine::Transform* child : from.children()) {
    const engine::GameObject& part = child->gameObject();
    if (!part.activeSelf()) continue;
    engine::GameObject& copy = scene.createObject(part.name(), &to);
    copy.transform().setLocalPosition(child->localPosition());
    copy.transform().setLocalRotation(child->localRotation());
    copy.transform().setLocalScale(child->localScale());
    if (const auto* mesh = part.getComponent<engine::MeshRenderer>(); mesh && mesh->enabled()) {
      engine::Material material = mesh->material();
      material.opacity = opacity;
      material.baseColor = engine::Vec4(engine::Vec3(material.baseColor) * tint, material.baseColor.w);
      auto& drawn = copy.addComponent<engine::MeshRenderer>(mesh->mesh(), material);
      drawn.setCastShadows(false);
    }
    copyBelow(scene, *child, copy.transform(), opacity, tint);
  }
}

}  // namespace

engine::GameObject& buildGhostModel(engine::GameObject& source, const char* name, float opacity,
                                    const engine::Vec3& tint) {
  engine::Scene& scene = source.scene();
  engine::Scene::ConstructionBatch batch(scene);
  engine::GameObject& root = scene.createObject(name);
  root.transform().setPositionAndRotation(source.transform().position(), source.transform().rotation());
  copyBelow(scene, source.transform(), root.transform(), opacity, tint);
  return root;
}

}  // namespace replay

/*
 * Builds a drawable copy of an object's hierarchy, carrying over names, local poses and mesh
 * renderers. Both public builders go through buildModel, which places a new root at the source's
 * world pose and lets copyBelow recurse through the children; they differ in the Look applied and
 * in whether a separate rider is passed.
 */
#include "race/replay/ghost_model.h"

#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

namespace replay {
namespace {

struct Look {
  float opacity = 1.0f;
  engine::Vec3 tint{1.0f};
  bool shadows = true;
};

void copyBelow(engine::Scene& scene, const engine::Transform& from, engine::Transform& to, const Look& look) {
  for (const engine::Transform* child : from.children()) {
    const engine::GameObject& part = child->gameObject();
    // An inactive part is left out together with its whole subtree, since the recursion below is
    // not reached.
    if (!part.activeSelf()) continue;
    engine::GameObject& copy = scene.createObject(part.name(), &to);
    copy.transform().setLocalPosition(child->localPosition());
    copy.transform().setLocalRotation(child->localRotation());
    copy.transform().setLocalScale(child->localScale());
    // A part without an enabled mesh still gets its object, so the parts under it keep their
    // parent's pose and their path.
    if (const auto* mesh = part.getComponent<engine::MeshRenderer>(); mesh && mesh->enabled()) {
      engine::Material material = mesh->material();
      material.opacity = look.opacity;
      material.baseColor = engine::Vec4(engine::Vec3(material.baseColor) * look.tint, material.baseColor.w);
      auto& drawn = copy.addComponent<engine::MeshRenderer>(mesh->mesh(), material);
      drawn.setCastShadows(look.shadows && mesh->castShadows());
    }
    copyBelow(scene, *child, copy.transform(), look);
  }
}

engine::GameObject& buildModel(engine::GameObject& source, engine::GameObject* rider, const char* name,
                               const Look& look) {
  engine::Scene& scene = source.scene();
  engine::Scene::ConstructionBatch batch(scene);
  engine::GameObject& root = scene.createObject(name);
  root.transform().setPositionAndRotation(source.transform().position(), source.transform().rotation());
  copyBelow(scene, source.transform(), root.transform(), look);
  // A rider still under the bike was already copied by the call above; without this test it would
  // appear twice.
  if (rider && !rider->transform().isChildOf(source.transform())) {
    engine::GameObject& copy = scene.createObject(rider->name(), &root.transform());
    copyBelow(scene, rider->transform(), copy.transform(), look);
  }
  return root;
}

}  // namespace

std::string pathBelow(const engine::Transform& part, const engine::Transform& root) {
  std::string path;
  // Walks upwards and prepends names: from Hips under Rider the text grows from "Hips" to
  // "Rider/Hips". When the part is the root itself the path is empty.
  for (const engine::Transform* at = &part; at && at != &root; at = at->parent()) {
    if (!path.empty()) path.insert(0, 1, '/');
    path.insert(0, at->gameObject().name());
  }
  return path;
}

engine::GameObject& buildGhostModel(engine::GameObject& source, const char* name, float opacity,
                                    const engine::Vec3& tint) {
  return buildModel(source, nullptr, name, {opacity, tint, false});
}

engine::GameObject& buildReplayModel(engine::GameObject& bike, engine::GameObject* rider, const char* name) {
  return buildModel(bike, rider, name, {});
}

}  // namespace replay

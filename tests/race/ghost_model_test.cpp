// The ghost's body copies every visible part of the bike and its rider once, see-through, casting
// no shadow, and carries nothing that could collide or simulate.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/shipped_content.h"
#include "platform/content/resources.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "race/replay/ghost_model.h"

TEST(GhostModel, CopiesEachVisiblePartOnceSeeThroughWithNothingThatCollides) {
  fixtures::ShippedContent content;
  engine::Scene scene;
  content.attach(scene);
  engine::Prefab* bike = engine::Resources::of(scene).load("prefabs/Bike");
  ASSERT_NE(bike, nullptr);
  // Placed away from the origin, so the position check at the end cannot pass for a ghost left at
  // zero.
  engine::GameObject& source = bike->instantiate(scene, engine::Vec3(1, 2, 3), engine::identityRotation());
  std::vector<engine::MeshRenderer*> parts;
  source.getComponentsInChildren(parts);
  // Guards the count comparison below, which would also hold for two empty lists.
  ASSERT_GT(parts.size(), 20u) << "the bike and the rider";

  engine::GameObject& ghost = replay::buildGhostModel(source, "Ghost", 0.35f, engine::Vec3(1.0f));
  std::vector<engine::MeshRenderer*> drawn;
  ghost.getComponentsInChildren(drawn);
  // Both lists come from the same kind of call, so equal sizes mean that no part was dropped or
  // drawn twice.
  EXPECT_EQ(drawn.size(), parts.size()) << "one bike-and-rider draw, no more";
  for (const engine::MeshRenderer* part : drawn) {
    // Must match the opacity passed to buildGhostModel above.
    EXPECT_EQ(part->material().opacity, 0.35f);
    EXPECT_FALSE(part->castShadows());
  }
  std::vector<engine::Collider*> colliders;
  ghost.getComponentsInChildren(colliders, true);
  std::vector<engine::Rigidbody*> bodies;
  ghost.getComponentsInChildren(bodies, true);
  EXPECT_TRUE(colliders.empty());
  EXPECT_TRUE(bodies.empty());
  EXPECT_EQ(ghost.transform().position(), source.transform().position());
  // The lookup goes by path, so the copy has to keep the names and the nesting of the source, not
  // just its meshes.
  EXPECT_NE(ghost.transform().find("Rider/Hips"), nullptr) << "the ghost's hips take the recorded rider pose";
}

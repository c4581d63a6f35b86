/*
 * Checks that giving a terrain a heightfield also creates a matching physics collider, and that a
 * later heightfield updates that collider in place. The collider sits on a child object, so it is
 * looked up through the children.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/render/terrain.h"

namespace {

TEST(TerrainCollider, FollowsTheTerrainsHeightfield) {
  engine::Scene scene;
  engine::GameObject& object = scene.createObject("Terrain");
  auto& terrain = object.addComponent<engine::Terrain>();
  // Different column and row counts, so swapping the two would show.
  engine::Heightfield field = engine::Heightfield::flat(4, 3, 2.5f);
  // One raised sample off the diagonal makes a transposed or flat copy of the heights fail the
  // comparison.
  field.at(1, 2) = 3.0f;
  terrain.setHeightfield(field);

  // On a child tagged "Ground" (what crash sensors react to); the terrain keeps its own tag.
  EXPECT_EQ(object.getComponent<engine::HeightfieldCollider>(), nullptr);
  const auto* collider = object.getComponentInChildren<engine::HeightfieldCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->gameObject().tag(), "Ground");
  EXPECT_EQ(collider->grid().columns, 4);
  EXPECT_EQ(collider->grid().rows, 3);
  EXPECT_EQ(collider->grid().cellSpacing, 2.5f);
  EXPECT_EQ(collider->grid().heights, field.heights);

  field.at(0, 0) = -1.0f;
  terrain.setHeightfield(field);
  std::vector<engine::HeightfieldCollider*> colliders;
  object.getComponentsInChildren(colliders);
  ASSERT_EQ(colliders.size(), 1u);  // updated, not duplicated
  // Sample (0, 0) is the first entry of the height array.
  EXPECT_EQ(colliders[0]->grid().heights[0], -1.0f);
}

}  // namespace

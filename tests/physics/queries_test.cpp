// Ray casts against every collider kind, with triggers and an ignored body skipped.
#include <vector>

#include "platform/math/angles.h"
#include "tests/physics/physics_fixture.h"

using engine::Vec3;

TEST_F(PhysicsFixture, RaycastFindsTheClosestSolidHit) {
  engine::GameObject& floor = ground();
  engine::GameObject& fog = scene.createObject("Fog");
  fog.transform().setPosition({0.0f, 2.0f, 0.0f});
  // Placed between the cube and the floor, so a cast that skips the cube would meet this volume
  // before the floor if triggers counted.
  fog.addComponent<engine::BoxCollider>().setTrigger(true);
  auto& body = cube({0.0f, 5.0f, 0.0f});

  // No step has run yet: the casts have to find colliders and bodies that were only just created.
  engine::RaycastHit hit;
  ASSERT_TRUE(world.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
  EXPECT_EQ(hit.rigidbody, &body);
  // The cube's top face is at 5 + 0.5 = 5.5, and the ray starts at 10, which leaves 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

  // The cube is skipped when ignored, the trigger always: the floor is next.
  ASSERT_TRUE(world.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, 20.0f, hit, &body));
  EXPECT_EQ(hit.collider, floor.getComponent<engine::BoxCollider>());
  // The floor has a collider but no Rigidbody, so the body found by the previous cast must not
  // linger in the reused hit.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  // The direction passed in had length 3, yet the distance is in metres: 10, not 10 / 3.
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);

  // Three casts that must miss: one ends at y = 6, above the cube's top at 5.5, one has no
  // direction and one has a negative length.
  EXPECT_FALSE(world.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.0f, hit));
  EXPECT_FALSE(world.raycast({0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 20.0f, hit));
  EXPECT_FALSE(world.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, -1.0f, hit));
}

TEST_F(PhysicsFixture, RaycastHitsEachStaticShapeKind) {
  // The shapes stand about 10 m apart along x, so each downward ray can meet only one of them.
  engine::GameObject& s = scene.createObject("Sphere");
  s.transform().setPosition({0.0f, 0.0f, 0.0f});
  s.addComponent<engine::SphereCollider>().setRadius(1.0f);

  engine::GameObject& c = scene.createObject("Capsule");
  c.transform().setPosition({10.0f, 0.0f, 0.0f});
  auto& capsule = c.addComponent<engine::CapsuleCollider>();
  capsule.setRadius(0.5f);
  // The height includes the round caps: the top is expected at 4 / 2 = 2, not at 2 + 0.5.
  capsule.setHeight(4.0f);

  engine::GameObject& h = scene.createObject("Hull");
  h.transform().setPosition({20.0f, 0.0f, 0.0f});
  h.addComponent<engine::ConvexMeshCollider>().setPoints(
      {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1.5f, 0}});

  engine::GameObject& m = scene.createObject("Mesh");
  m.transform().setPosition({30.0f, 0.0f, 0.0f});
  // By the right-hand rule this winding faces down, so the ray from above must also hit a triangle
  // from behind.
  m.addComponent<engine::TriangleMeshCollider>().setMesh({{-1, 0.25f, -1}, {1, 0.25f, -1}, {0, 0.25f, 1}}, {0, 1, 2});

  engine::GameObject& t = scene.createObject("Terrain");
  // A ramp rising 1 m per metre along +x, origin at (40, 0, 0).
  engine::HeightfieldCollider::Grid grid;
  grid.columns = 3;
  grid.rows = 2;
  grid.cellSpacing = 1.0f;
  // Row by row, three heights along +x each. At x = 41.5 the ray falls midway between the columns
  // of height 1 and 2, hence 1.5.
  grid.heights = {0.0f, 1.0f, 2.0f, 0.0f, 1.0f, 2.0f};
  grid.origin = {40.0f, 0.0f, 0.0f};
  t.addComponent<engine::HeightfieldCollider>().setGrid(grid);

  struct Case {
    float x, z, expectedTop;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f}, {10.0f, 0.0f, 2.0f}, {20.0f, 0.0f, 1.5f}, {30.0f, 0.0f, 0.25f}, {41.5f, 0.5f, 1.5f}};
  for (const Case& k : cases) {
    engine::RaycastHit hit;
    ASSERT_TRUE(world.raycast({k.x, 10.0f, k.z}, {0.0f, -1.0f, 0.0f}, 20.0f, hit)) << k.x;
    EXPECT_NEAR(hit.point.y, k.expectedTop, 0.02f) << k.x;
  }
}

TEST_F(PhysicsFixture, BadShapeDataIsRefusedAndKeepsTheOldShape) {
  engine::GameObject& t = scene.createObject("Terrain");
  auto& field = t.addComponent<engine::HeightfieldCollider>();
  engine::HeightfieldCollider::Grid grid;
  grid.columns = 3;
  grid.rows = 3;
  grid.heights = {1.0f, 2.0f};  // too few
  // A 3 by 3 grid needs nine heights.
  EXPECT_THROW(field.setGrid(grid), engine::EngineError);
  auto& mesh = t.addComponent<engine::TriangleMeshCollider>();
  // Index 2 asks for a third vertex where only two are given.
  EXPECT_THROW(mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}), engine::EngineError);
  EXPECT_TRUE(mesh.vertices().empty());
  // Nothing to hit, nothing broken.
  engine::RaycastHit hit;
  EXPECT_FALSE(world.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
  step();
}

// Rays meet a lone box exactly on every face, from any side and at a slant, and near its edges
// (where the box is rounded by its margin) within that margin.
TEST_F(PhysicsFixture, RaycastMeetsABoxOnEveryFace) {
  engine::GameObject& b = scene.createObject("Crate");
  b.transform().setPosition({1.0f, 2.0f, 3.0f});
  // The turn makes world and local axes differ, so the cases are written in the box's own space
  // and transformed before use.
  b.transform().setRotation(engine::fromEuler(0.0f, 30.0f, 0.0f));
  b.addComponent<engine::BoxCollider>().setSize({2.0f, 1.0f, 4.0f});
  const engine::Transform& t = b.transform();
  struct Case {
    Vec3 localFrom, localDirection, localPoint, localNormal;
    float tolerance;           // (m) on the point
    float alignment = 0.999f;  // least cosine between the hit's normal and the face's
  };
  // Half extents are 1, 0.5 and 2. The fifth ray slants: from (-3, 3.5) it moves 3 across and 3
  // down to (0, 0.5). The last lands 2 cm from the edge at x = 1, so it gets looser bounds.
  const Case cases[] = {
      {{0.3f, 5.0f, -1.0f}, {0.0f, -1.0f, 0.0f}, {0.3f, 0.5f, -1.0f}, {0, 1, 0}, 1e-4f},
      {{0.2f, -4.0f, 1.5f}, {0.0f, 1.0f, 0.0f}, {0.2f, -0.5f, 1.5f}, {0, -1, 0}, 1e-4f},
      {{5.0f, 0.1f, 0.5f}, {-1.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.5f}, {1, 0, 0}, 1e-4f},
      {{-0.5f, 0.2f, -9.0f}, {0.0f, 0.0f, 1.0f}, {-0.5f, 0.2f, -2.0f}, {0, 0, -1}, 1e-4f},
      {{-3.0f, 3.5f, 0.0f}, {1.0f, -1.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0, 1, 0}, 1e-4f},
      {{0.98f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.98f, 0.5f, 0.0f}, {0, 1, 0}, 0.05f, 0.8f},
  };
  for (const Case& k : cases) {
    engine::RaycastHit hit;
    const Vec3 from = t.transformPoint(k.localFrom);
    ASSERT_TRUE(world.raycast(from, t.transformDirection(k.localDirection), 20.0f, hit)) << k.localFrom.x;
    EXPECT_LT(glm::length(hit.point - t.transformPoint(k.localPoint)), k.tolerance) << k.localFrom.x;
    EXPECT_GT(glm::dot(hit.normal, t.transformDirection(k.localNormal)), k.alignment) << k.localFrom.x;
    // For the slanted ray, whose direction has length 1.41, this expects about 4.24 m rather than
    // 3 direction lengths.
    EXPECT_NEAR(hit.distance, glm::length(hit.point - from), 1e-3f);
  }
  engine::RaycastHit miss;
  // 0.2 m beyond the side face, well outside the 0.05 m allowed near edges.
  EXPECT_FALSE(
      world.raycast(t.transformPoint({1.2f, 5.0f, 0.0f}), t.transformDirection({0.0f, -1.0f, 0.0f}), 20.0f, miss));
  // The top face is 4.5 m below the start, and the ray is 4 m long.
  EXPECT_FALSE(
      world.raycast(t.transformPoint({0.0f, 5.0f, 0.0f}), t.transformDirection({0.0f, -1.0f, 0.0f}), 4.0f, miss))
      << "too short to reach";
}

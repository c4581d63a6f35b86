// A ground laid out from content: the terrain shaped, the road laid along its control points and
// the props placed with their names, tags, sizes and colliders.
#include <gtest/gtest.h>

#include <vector>

#include "authoring_fixture.h"
#include "platform/content/prefab_instance.h"
#include "platform/physics/colliders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"

namespace {

// Builds one ground prefab, a terrain with a GroundLayout beside it, and checks the objects and
// heights that come out. The helper laidOut() collects the children the layout made in child
// order, and the tests rely on that order: the road first, then the props as the file lists them.
// Further tests check that an unknown prop kind is refused, and that a PrefabInstance component
// builds the same ground under its own object.
class GroundLayouts : public authoring::ContentTest {};

// The ground object stands away from the origin so that world and local positions differ. The
// noise makes the terrain uneven, which gives the flat area and the road something to level. The
// ramp has no name and the tree sits on the ground, so that defaults and height lookup are covered
// as well.
constexpr const char* kGround = R"({"root": {"name": "Ground", "position": [-20, 0, -20], "components": [
  {"type": "Terrain", "fields": {"generation": {"samples": 33, "size": 40, "noise": {"amplitude": 3, "seed": 2}}}},
  {"type": "GroundLayout", "fields": {
    "flatAreas": [{"points": [[0, 0, -5], [0, 0, 5]], "halfWidth": 6, "blend": 4}],
    "road": {"points": [[0, 0, -15], [0, 0, 0], [5, 0, 15]], "width": 4},
    "props": [
      {"kind": "crate", "name": "Red Crate", "tag": "Ground", "position": [1, 1, 2], "size": [2, 2, 2]},
      {"kind": "ramp", "position": [-3, 0, 0], "yaw": 90, "size": [3, 1, 4]},
      {"kind": "tree", "position": [12, -0.2, 12], "size": [1, 6, 1], "solid": false, "onGround": true}]}}]}})";

// The children the layout made: every child but the terrain's own collision surface.
std::vector<engine::GameObject*> laidOut(const engine::GameObject& ground) {
  std::vector<engine::GameObject*> out;
  for (int i = 0; i < ground.transform().childCount(); ++i) {
    engine::GameObject& child = ground.transform().child(i).gameObject();
    // The terrain's collision surface is also a child of the ground and is recognised by its
    // HeightfieldCollider. Without this filter it would be counted as a prop and could shift the
    // indices used below.
    if (!child.getComponent<engine::HeightfieldCollider>()) out.push_back(&child);
  }
  return out;
}

}  // namespace

TEST_F(GroundLayouts, PlacesPropsAndLaysTheRoad) {
  engine::GameObject* ground = instantiate(kGround, "Ground");
  ASSERT_NE(ground, nullptr) << errorText();
  const std::vector<engine::GameObject*> made = laidOut(*ground);
  // One road and three props make 4. It is an ASSERT because made[0] to made[3] are read below.
  ASSERT_EQ(made.size(), 4u) << "the road, then one object per prop";

  engine::GameObject& road = *made[0];
  EXPECT_EQ(road.name(), "Road");
  ASSERT_NE(road.getComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_FALSE(road.getComponent<engine::MeshRenderer>()->mesh()->vertices.empty());
  // The asphalt is painted once: the next ground's road (another track) shares its pixels.
  const auto asphalt = road.getComponent<engine::MeshRenderer>()->material().texture;
  ASSERT_NE(asphalt, nullptr);
  // This compares the pixels with a freshly made road texture. The check on the second ground
  // compares the texture pointers instead, so an equal copy would fail there.
  EXPECT_EQ(asphalt->rgba, engine::makeRoadTexture().rgba);
  engine::GameObject* second = instantiate(kGround, "Second Ground");
  ASSERT_NE(second, nullptr) << errorText();
  EXPECT_EQ(laidOut(*second)[0]->getComponent<engine::MeshRenderer>()->material().texture, asphalt);

  engine::GameObject& crate = *made[1];
  EXPECT_EQ(crate.name(), "Red Crate");
  EXPECT_EQ(crate.tag(), "Ground");
  // With the ground at (-20, 0, -20), the crate's position relative to its parent is (21, 1, 22).
  // Taking the file's numbers as local would put it at (-19, 1, -18).
  EXPECT_EQ(crate.transform().position(), engine::Vec3(1, 1, 2)) << "positions are world positions";
  ASSERT_NE(crate.getComponent<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(crate.getComponent<engine::BoxCollider>()->size(), engine::Vec3(2.0f));

  engine::GameObject& ramp = *made[2];
  // The file gives this prop no name, so the name comes from its kind, "ramp".
  EXPECT_EQ(ramp.name(), "Ramp");
  EXPECT_NE(ramp.getComponent<engine::ConvexMeshCollider>(), nullptr) << "a ramp is solid as its hull";
  EXPECT_NEAR(ramp.transform().eulerAngles().y, 90.0f, 0.01f);

  engine::GameObject& tree = *made[3];
  EXPECT_EQ(tree.getComponent<engine::Collider>(), nullptr) << "trees are not solid";
  // The height is sampled at the tree's x and z. The file's y of -0.2 is then an offset: on ground
  // 1.5 high, the tree stands at 1.3.
  const float groundHeight = ground->getComponent<engine::Terrain>()->sampleHeight(engine::Vec3(12, 0, 12));
  EXPECT_NEAR(tree.transform().position().y, groundHeight - 0.2f, 1e-4f) << "onGround: y is above the terrain";

  // The flat area and the road bed are pressed level with the line's own height.
  const engine::Terrain& terrain = *ground->getComponent<engine::Terrain>();
  // Both points lie within the flat area, which runs from z -5 to 5 with a half width of 6: the
  // first is on its line, the second 2 to the side. The line's height is 0, so the noise of
  // amplitude 3 must be gone at both.
  EXPECT_NEAR(terrain.sampleHeight(engine::Vec3(0, 0, -2)), terrain.sampleHeight(engine::Vec3(2, 0, 2)), 0.05f);
}

TEST_F(GroundLayouts, AnUnknownPropKindIsRefusedWithItsPlace) {
  EXPECT_EQ(instantiate(R"({"root": {"components": [{"type": "GroundLayout", "fields": {
      "props": [{"kind": "castle"}]}}]}})",
                        "Castle"),
            nullptr);
  ASSERT_FALSE(library.errors().all().empty());
  // The path stops at the list and has no index, so the message has to name the offending kind.
  EXPECT_EQ(library.errors().all()[0].path, "/root/components/0/fields/props");
  EXPECT_NE(library.errors().all()[0].message.find("\"castle\""), std::string::npos);
}

TEST_F(GroundLayouts, APrefabInstancePlacesACopyUnderItsObject) {
  // Only loads the prefab, without placing it. It must come before the holder, whose field refers
  // to it by the name "Test/Ground".
  ASSERT_NE(library.loadPrefabText("Test/Ground", kGround), nullptr) << errorText();
  engine::GameObject* holder = instantiate(R"({"root": {"name": "Holder", "components": [
      {"type": "PrefabInstance", "fields": {"prefab": {"prefab": "Test/Ground"}}}]}})",
                                           "Holder");
  ASSERT_NE(holder, nullptr) << errorText();
  engine::GameObject* copy = holder->getComponent<engine::PrefabInstance>()->instance();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(&copy->transform().parent()->gameObject(), holder);
  // The copy is named after the prefab's root object, not after the path "Test/Ground" it was
  // loaded under.
  EXPECT_EQ(copy->name(), "Ground");
  // The same four objects as when the prefab is built directly, so the layout also ran for the
  // nested copy.
  EXPECT_EQ(laidOut(*copy).size(), 4u);
}

// The camera path component: its curve placed by its object, and its debug line.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/core.h"
#include "platform/math/angles.h"
#include "platform/paths/camera_path.h"
#include "platform/render/mesh_renderer.h"

namespace {

using engine::Vec3;

struct PathFixture : ::testing::Test {
  engine::Scene scene;
  // Both references are initialised from members above them, so the scene, the object and the path
  // must stay in this order.
  engine::GameObject& object = scene.createObject("Path");
  engine::CameraPath& path = object.addComponent<engine::CameraPath>();

  PathFixture() {
    path.setPoints({Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 20)});
    object.transform().setPosition(Vec3(5, 1, 0));
    object.transform().setEulerAngles(Vec3(0, 90, 0));  // the path's +z turns to world +x
  }
  int debugLines() const {
    int count = 0;
    for (engine::Transform* child : object.transform().children()) {
      // A destroyed child can stay in the list until the scene is flushed, so dead ones are left
      // out of the count.
      if (child->gameObject().isAlive() && child->gameObject().getComponent<engine::MeshRenderer>()) ++count;
    }
    return count;
  }
};

TEST_F(PathFixture, PointsAndNearestPositionsAreInTheObjectsPlace) {
  // Position 1.5 is halfway along the second segment, local z = 15. Turned to +x and moved by (5,
  // 1, 0), it becomes (20, 1, 0).
  const Vec3 middle = path.worldPointAt(1.5f);
  EXPECT_NEAR(middle.x, 20.0f, 1e-4f);
  EXPECT_NEAR(middle.y, 1.0f, 1e-4f);
  EXPECT_NEAR(middle.z, 0.0f, 1e-4f);
  // In the path's space x = 12 lies 12 - 5 = 7 units along a 10-unit segment, hence 0.7. The
  // sideways offsets do not shift it.
  EXPECT_NEAR(path.closestPosition(Vec3(12, 7, -3), 0, 10, 5), 0.7f, 1e-3f);
  EXPECT_NEAR(path.closestPosition(Vec3(100, 0, 0), 0, 10, 5), 2.0f, 1e-6f);
  EXPECT_EQ(path.segmentCount(), 2);
}

TEST_F(PathFixture, TheDebugLineFollowsItsSwitchAndGoesWithThePath) {
  EXPECT_EQ(debugLines(), 0);
  path.setDrawInDebug(true);
  EXPECT_EQ(debugLines(), 1);
  path.setDrawInDebug(true);  // rebuilt, not doubled
  scene.flushDestroyed();
  EXPECT_EQ(debugLines(), 1);
  path.setDrawInDebug(false);
  scene.flushDestroyed();
  EXPECT_EQ(debugLines(), 0);
  path.setPoints({Vec3(0)});  // no segment: nothing to draw
  path.setDrawInDebug(true);
  EXPECT_EQ(debugLines(), 0);
}

}  // namespace

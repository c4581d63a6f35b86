/*
 * Checks the arithmetic of transforms against poses simple enough to work out by hand, and against
 * the rule that an inverse undoes its forward operation. Each test builds a small scene, writes
 * local or world values and reads back the other kind. Results are compared within a tolerance,
 * because they pass through float rotations and matrices.
 */
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/math/angles.h"

using namespace engine;

namespace {
// Compares axis by axis, so that a failure shows which coordinate is off.
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Transform, ChildFollowsParentPose) {
  Scene scene;
  GameObject& parent = scene.createObject("Parent");
  parent.transform().setPosition(Vec3(10, 0, 0));
  parent.transform().setEulerAngles(Vec3(0, 90, 0));
  GameObject& child = scene.createObject("Child", &parent.transform());
  child.transform().setLocalPosition(Vec3(0, 0, 2));
  // The parent's turn of 90 degrees about y takes +z to +x, so the local offset (0, 0, 2) becomes
  // (2, 0, 0) and is added to x = 10.
  expectNear(child.transform().position(), Vec3(12, 0, 0));
  expectNear(child.transform().forward(), kRight);
  child.transform().setPosition(Vec3(10, 5, 0));
  // The world offset from the parent is (0, 5, 0), which lies on the turn axis and so reads the
  // same in local space.
  expectNear(child.transform().localPosition(), Vec3(0, 5, 0));
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  Scene scene;
  GameObject& parent = scene.createObject("Parent");
  parent.transform().setPosition(Vec3(1, 2, 3));
  parent.transform().setEulerAngles(Vec3(0, 45, 0));
  parent.transform().setLocalScale(Vec3(2));
  GameObject& o = scene.createObject("O");
  o.transform().setPosition(Vec3(5, 0, 0));
  const Quat worldRotation = o.transform().rotation();
  ASSERT_TRUE(o.transform().setParent(&parent.transform(), true));
  expectNear(o.transform().position(), Vec3(5, 0, 0));
  EXPECT_NEAR(std::fabs(glm::dot(o.transform().rotation(), worldRotation)), 1.0f, 1e-5f);
  // Keeping a world scale of 1 under a parent scaled by 2 means that the local scale has become
  // 0.5.
  expectNear(o.transform().lossyScale(), Vec3(1));
  o.transform().setParent(nullptr, false);
  EXPECT_EQ(parent.transform().childCount(), 0);
  // A transform cannot be its own parent; the call returns false instead of making a cycle.
  EXPECT_FALSE(parent.transform().setParent(&parent.transform()));
}

// Under a parent that is scaled unevenly and then turned by its own parent (a sheared world
// matrix), the inverse operations undo the forward ones.
TEST(Transform, InversesUndoTheWorldTransformUnderAShearedParent) {
  Scene scene;
  Transform& top = scene.createObject("Top").transform();
  top.setLocalPosition(Vec3(3, -1, 2));
  // The uneven scale must sit above the turned parent: a scale on the turned transform itself
  // would not shear its matrix.
  top.setLocalScale(Vec3(2, 0.5f, 1.5f));
  Transform& parent = scene.createObject("Parent", &top).transform();
  parent.setLocalPosition(Vec3(0.5f, 1, -2));
  parent.setLocalEulerAngles(Vec3(30, 50, -20));
  Transform& child = scene.createObject("Child", &parent).transform();
  child.setLocalPosition(Vec3(1, 2, 3));
  // The inverse times the matrix must give the identity, with 1 on the diagonal and 0 elsewhere.
  const Mat4 product = parent.worldToLocalMatrix() * parent.localToWorldMatrix();
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-5f) << c << " " << r;
  }
  const Vec3 point(-4, 7, 0.25f);
  expectNear(parent.inverseTransformPoint(parent.transformPoint(point)), point);
  // The setter has to convert the world point through the sheared parent to a local position, and
  // the getter converts it back.
  child.setPosition(point);
  expectNear(child.position(), point);
  const Quat turn = fromEuler(Vec3(-15, 120, 40));
  child.setRotation(turn);
  EXPECT_NEAR(std::fabs(glm::dot(child.rotation(), turn)), 1.0f, 1e-6f);
  // The vector is not of unit length, so the round trip also shows that its length is kept.
  expectNear(child.inverseTransformDirection(child.transformDirection(Vec3(1, -2, 0.5f))), Vec3(1, -2, 0.5f));
}

TEST(Transform, RotateAboutOwnAxisAndDirections) {
  Scene scene;
  GameObject& o = scene.createObject("O");
  o.transform().setEulerAngles(Vec3(0, 90, 0));
  // Forward points along +x at this moment, and a quarter turn about -z takes +x to -y.
  o.transform().rotate(kRight, 90);  // pitch down about its own right, which points along -z
  expectNear(o.transform().forward(), Vec3(0, -1, 0));
  expectNear(o.transform().inverseTransformDirection(Vec3(0, -1, 0)), kForward);
  o.transform().setRotation(identityRotation());
  o.transform().rotate(kUp, 90, Space::World);
  expectNear(o.transform().transformDirection(kForward), kRight);
  // The tolerance is wider here because the angles are in degrees and are recovered from a
  // rotation.
  expectNear(o.transform().eulerAngles(), Vec3(0, 90, 0), 1e-3f);
  // The object is at the origin, so looking at this point means facing along -z.
  o.transform().lookAt(Vec3(0, 0, -10));
  expectNear(o.transform().forward(), Vec3(0, 0, -1));
}

TEST(Transform, ChildByIndexIsChecked) {
  Scene scene;
  GameObject& o = scene.createObject("O");
  scene.createObject("A", &o.transform());
  EXPECT_EQ(o.transform().child(0).gameObject().name(), "A");
  EXPECT_THROW(o.transform().child(1), IndexOutOfRangeError);
  // A negative index is refused like one past the end, not wrapped to a huge unsigned value.
  EXPECT_THROW(o.transform().child(-1), IndexOutOfRangeError);
}

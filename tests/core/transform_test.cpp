#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/math/angles.h"

using namespace engine;

namespace {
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
  expectNear(child.transform().position(), Vec3(12, 0, 0));
  expectNear(child.transform().forward(), kRight);
  child.transform().setPosition(Vec3(10, 5, 0));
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
  expectNear(o.transform().lossyScale(), Vec3(1));
  o.transform().setParent(nullptr, false);
  EXPECT_EQ(parent.transform().childCount(), 0);
  EXPECT_FALSE(parent.transform().setParent(&parent.transform()));
}

TEST(Transform, RotateAboutOwnAxisAndDirections) {
  Scene scene;
  GameObject& o = scene.createObject("O");
  o.transform().setEulerAngles(Vec3(0, 90, 0));
  o.transform().rotate(kRight, 90);  // pitch down about its own right, which points along -z
  expectNear(o.transform().forward(), Vec3(0, -1, 0));
  expectNear(o.transform().inverseTransformDirection(Vec3(0, -1, 0)), kForward);
  o.transform().setRotation(identityRotation());
  o.transform().rotate(kUp, 90, Space::World);
  expectNear(o.transform().transformDirection(kForward), kRight);
  expectNear(o.transform().eulerAngles(), Vec3(0, 90, 0), 1e-3f);
  o.transform().lookAt(Vec3(0, 0, -10));
  expectNear(o.transform().forward(), Vec3(0, 0, -1));
}

TEST(Transform, ChildByIndexIsChecked) {
  Scene scene;
  GameObject& o = scene.createObject("O");
  scene.createObject("A", &o.transform());
  EXPECT_EQ(o.transform().child(0).gameObject().name(), "A");
  EXPECT_THROW(o.transform().child(1), IndexOutOfRangeError);
  EXPECT_THROW(o.transform().child(-1), IndexOutOfRangeError);
}

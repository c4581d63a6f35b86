// World poses are cached; every kind of write above a transform must reach it, even after its
// cache was filled by a read.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/core.h"
#include "platform/math/angles.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// The world matrix composed from the local values up the chain, without any cache.
Mat4 composedWorld(const Transform& t) {
  // Applied from right to left: scale first, then rotation, then translation.
  const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                     glm::scale(Mat4(1.0f), t.localScale());
  return t.parent() ? composedWorld(*t.parent()) * local : local;
}

// Composed from the rotations alone, since a rotation read from the world matrix would be wrong
// once uneven scale has sheared it. Normalizing keeps rounding errors from growing along the
// chain.
Quat composedRotation(const Transform& t) {
  return t.parent() ? glm::normalize(composedRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}

// Root, middle and leaf form one line, with other standing apart as a new parent. The scene owns
// the objects behind these references, so it is declared first, and each parent comes before its
// child because members are initialized in that order.
struct Chain {
  Scene scene;
  Transform& root = scene.createObject("Root").transform();
  Transform& middle = scene.createObject("Middle", &root).transform();
  Transform& leaf = scene.createObject("Leaf", &middle).transform();
  Transform& other = scene.createObject("Other").transform();

  Chain() {
    root.setLocalPosition(Vec3(1, 2, 3));
    root.setLocalEulerAngles(Vec3(10, 20, 30));
    middle.setLocalPosition(Vec3(0, 1, 0));
    // The uneven scale above the leaf's 45 degree turn shears the leaf's world matrix, so a cache
    // that composed position, rotation and scale separately would not match.
    middle.setLocalScale(Vec3(2, 1, 1));
    leaf.setLocalPosition(Vec3(0, 0, 1));
    leaf.setLocalEulerAngles(Vec3(0, 45, 0));
    other.setLocalPosition(Vec3(-5, 0, 0));
    other.setLocalEulerAngles(Vec3(0, -90, 0));
  }
};

// Reads the matrix, rotation, position and forward direction, since each of them must be fresh
// after a write. These reads also fill the caches that the next write has to invalidate.
void expectLeafMatchesItsLocals(const Transform& leaf) {
  const Mat4 expected = composedWorld(leaf);
  const Mat4 actual = leaf.localToWorldMatrix();
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(actual[c][r], expected[c][r]) << "column " << c << " row " << r;
  }
  const Quat q = leaf.rotation();
  const Quat e = composedRotation(leaf);
  // A quaternion and its negative describe the same rotation, so only the size of the dot product
  // counts.
  EXPECT_NEAR(std::abs(glm::dot(q, e)), 1.0f, 1e-6f);
  const Vec3 p = leaf.position();
  EXPECT_FLOAT_EQ(p.x, expected[3][0]);
  EXPECT_FLOAT_EQ(p.y, expected[3][1]);
  EXPECT_FLOAT_EQ(p.z, expected[3][2]);
  const Vec3 f = leaf.forward(), ef = e * kForward;
  EXPECT_NEAR(glm::length(f - ef), 0.0f, 1e-6f);
}

}  // namespace

TEST(TransformCache, EveryWriteAboveAReadTransformReachesIt) {
  // Each write changes the leaf itself or something above it, by a local or world setter or by a
  // change of parent.
  const struct {
    const char* name;
    std::function<void(Chain&)> write;
  } cases[] = {
      {"root position", [](Chain& c) { c.root.setPosition(Vec3(7, -1, 2)); }},
      {"root rotation", [](Chain& c) { c.root.rotate(kUp, 33.0f); }},
      {"root scale", [](Chain& c) { c.root.setLocalScale(Vec3(1, 3, 1)); }},
      {"middle world rotation", [](Chain& c) { c.middle.setEulerAngles(Vec3(0, 0, 80)); }},
      {"root local pose at once",
       [](Chain& c) { c.root.setLocalPositionAndRotation(Vec3(-2, 0, 5), fromEuler(Vec3(0, 70, 15))); }},
      {"leaf world position", [](Chain& c) { c.leaf.setPosition(Vec3(4, 4, 4)); }},
      {"root looks at a point", [](Chain& c) { c.root.lookAt(Vec3(0, 10, 10)); }},
      {"middle moved under another parent", [](Chain& c) { c.middle.setParent(&c.other, false); }},
      {"middle moved keeping its world pose", [](Chain& c) { c.middle.setParent(&c.other, true); }},
      {"middle detached", [](Chain& c) { c.middle.setParent(nullptr, false); }},
      {"root placed under the other", [](Chain& c) { c.root.setParent(&c.other, false); }},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // A new chain for each case, so that no case sees the hierarchy left by another.
    Chain chain;
    expectLeafMatchesItsLocals(chain.leaf);  // fills every cache on the way up
    testCase.write(chain);
    expectLeafMatchesItsLocals(chain.leaf);
    // A second write after a read at a different level must reach the leaf as well.
    (void)chain.middle.position();
    // Which of these two writes matters depends on the case: other counts once the chain hangs
    // under it, root while the leaf is still below it. After middle is detached neither is above
    // the leaf, which must then stay where it is.
    chain.other.setLocalPosition(Vec3(0, 0, 9));
    chain.root.setLocalPosition(Vec3(0, 9, 0));
    expectLeafMatchesItsLocals(chain.leaf);
  }
}

TEST(TransformCache, KeepWorldPoseReParentingLeavesTheWorldPoseUnchanged) {
  Chain chain;
  const Vec3 before = chain.leaf.position();
  ASSERT_TRUE(chain.middle.setParent(&chain.other, true));
  // The leaf is read rather than middle: it sits one unit along middle's z axis, so a tilt of
  // middle would move it too.
  const Vec3 after = chain.leaf.position();
  EXPECT_NEAR(glm::length(after - before), 0.0f, 1e-4f);
}

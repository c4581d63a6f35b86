// The dolly: every frame the cart stands on its path at the point nearest its target.
#include <gtest/gtest.h>

#include "cameras/dolly_test.h"
#include "cameras/tag_follower.h"
#include "platform/core/core.h"
#include "platform/paths/camera_path.h"

namespace {

using engine::Vec3;

// The path runs straight along z from 0 to 60 at x -6 and height 1, while the bike moves at x 0
// and height 0.4. The point nearest the bike shares its z only, so the cart's x and y have to stay
// fixed while z follows.
TEST(DollyTest, TheCartKeepsLevelWithItsTargetAlongThePath) {
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  auto& path = scene.createObject("Path").addComponent<engine::CameraPath>();
  path.setPoints({Vec3(-6, 1, 0), Vec3(-6, 1, 20), Vec3(-6, 1, 40), Vec3(-6, 1, 60)});
  engine::Transform& cart = scene.createObject("Cart").transform();
  engine::Transform& bike = scene.createObject("Bike").transform();
  auto& dolly = scene.createObject("Dolly").addComponent<DollyTest>();
  dolly.path = engine::Ref<engine::CameraPath>(path);
  dolly.cart = engine::Ref<engine::GameObject>(cart.gameObject());
  dolly.target = engine::Ref<engine::GameObject>(bike.gameObject());

  // 13 and 47.5 fall between the path's points, so a cart that merely jumped from point to point
  // would miss them; 80 lies beyond the last point and is cut to 60.
  for (float z : {0.0f, 13.0f, 47.5f, 80.0f}) {
    bike.setPosition(Vec3(0, 0.4f, z));
    loop.runFrame(0.02f);
    const float expectedZ = std::min(z, 60.0f);  // past the end the cart waits there
    EXPECT_NEAR(cart.position().z, expectedZ, 1e-2f) << z;
    EXPECT_NEAR(cart.position().x, -6.0f, 1e-4f);
    EXPECT_NEAR(cart.position().y, 1.0f, 1e-4f);
  }
}

}  // namespace

namespace {

TEST(TagFollower, StandsOnTheTaggedObjectWithItsHeadingAndFindsANewOneWhenItIsGone) {
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  auto& follower = scene.createObject("Follower").addComponent<TagFollower>();
  // The follower runs a frame before any tagged object exists, so a search that finds nothing must
  // be tried again later.
  loop.runFrame(0.02f);  // nothing tagged yet: it stays put
  EXPECT_EQ(follower.transform().position(), Vec3(0));
  engine::GameObject& first = scene.createObject("First");
  first.setTag("Player");
  first.transform().setPosition(Vec3(3, 1, 7));
  first.transform().setEulerAngles(Vec3(10, 40, -25));  // pitch and lean are not followed
  loop.runFrame(0.02f);
  EXPECT_NEAR(glm::length(follower.transform().position() - Vec3(3, 1, 7)), 0.0f, 1e-5f);
  EXPECT_NEAR(follower.transform().eulerAngles().y, 40.0f, 1e-3f);
  EXPECT_NEAR(follower.transform().eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(follower.transform().eulerAngles().z, 0.0f, 1e-3f);
  // The first object goes and the second arrives before the next frame, so that single frame has
  // to drop the old target and take up the new one.
  scene.destroy(first);
  engine::GameObject& second = scene.createObject("Second");
  second.setTag("Player");
  second.transform().setPosition(Vec3(-4, 0, 2));
  loop.runFrame(0.02f);
  EXPECT_NEAR(glm::length(follower.transform().position() - Vec3(-4, 0, 2)), 0.0f, 1e-5f);
}

}  // namespace

// The dolly: every frame the cart stands on its path at the point nearest its target.
#include <gtest/gtest.h>

#include "cameras/dolly_test.h"
#include "platform/core/core.h"
#include "platform/paths/camera_path.h"

namespace {

using engine::Vec3;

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

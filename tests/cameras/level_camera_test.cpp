// The level viewpoint: the main camera taken there on enabling, and on menu-ready only while the
// main menu is current.
#include <gtest/gtest.h>

#include "cameras/level_camera.h"
#include "menus/menu_helper.h"
#include "platform/core/errors.h"
#include "platform/math/angles.h"
#include "platform/render/camera.h"
#include "tests/menus/menu_fixture.h"

namespace {

using engine::Vec3;

// Members are built in the order written: the scene inside f comes first, the tags before the
// menus that take them, and makeMainCamera() runs as an initialiser, so it may use nothing
// declared below it.
struct LevelCameraFixture {
  MenuFixture f;
  MenuFixture::Tag& mainTag = f.tag("Main");
  MenuFixture::Tag& otherTag = f.tag("Other");
  BasicMenu& mainMenu = f.menu("MainMenu", &mainTag);
  BasicMenu& otherMenu = f.menu("OtherMenu", &otherTag);
  engine::Camera& mainCamera = makeMainCamera();
  engine::GameObject& viewpoint = f.scene.createObject("Viewpoint");

  LevelCameraFixture() {
    auto& helper = f.scene.createObject("Helper").addComponent<MenuHelper>();
    helper.MainMenuTag = engine::Ref<MenuFixture::Tag>(mainTag);
    f.manager->MenuHelper = engine::Ref<MenuHelper>(helper);
    // The pose is set before a test adds LevelCamera, because the camera is taken there as soon as
    // that component is enabled.
    viewpoint.transform().setPosition(Vec3(40, 12, -30));
    viewpoint.transform().setEulerAngles(Vec3(15, 220, 0));
  }
  engine::Camera& makeMainCamera() {
    engine::GameObject& object = f.scene.createObject("Main Camera");
    object.setTag(engine::Camera::kMainCameraTag);
    return object.addComponent<engine::Camera>();
  }
  // Both position and rotation change, so a later return to the viewpoint has to restore the two
  // of them.
  void moveCameraAway() {
    mainCamera.transform().setPosition(Vec3(1, 2, 3));
    mainCamera.transform().setEulerAngles(Vec3(0, 10, 0));
  }
  bool cameraAtViewpoint() const {
    const engine::Transform& c = mainCamera.transform();
    return glm::length(c.position() - viewpoint.transform().position()) < 1e-4f &&
           std::abs(glm::dot(c.rotation(), viewpoint.transform().rotation())) > 0.99999f;
  }
  void show(MenuFixture::Tag& tag) {
    f.manager->ShowMenu(engine::Ref<MenuFixture::Tag>(tag), MenuFixture::Dir::Instant, MenuFixture::Dir::Instant);
  }
};

TEST(LevelCamera, EnablingItTakesTheMainCameraToItsViewpoint) {
  LevelCameraFixture s;
  s.moveCameraAway();
  auto& level = s.viewpoint.addComponent<LevelCamera>();
  EXPECT_TRUE(s.cameraAtViewpoint());
  // Disabling must leave the camera where it is, and only the enabling after it may bring it back.
  s.moveCameraAway();
  level.setEnabled(false);
  EXPECT_FALSE(s.cameraAtViewpoint());
  level.setEnabled(true);
  EXPECT_TRUE(s.cameraAtViewpoint());
}

TEST(LevelCamera, MenuReadyMovesTheCameraOnlyWhileTheMainMenuIsCurrent) {
  LevelCameraFixture s;
  auto& level = s.viewpoint.addComponent<LevelCamera>();
  struct Row {
    const char* name;
    MenuFixture::Tag* current;  // none: no menu current
    bool moves;
  };
  const Row rows[] = {
      {"main menu", &s.mainTag, true}, {"another menu", &s.otherTag, false}, {"no menu", nullptr, false}};
  for (const Row& row : rows) {
    if (row.current) {
      s.show(*row.current);
    } else {
      s.f.manager->ShowMenu(nullptr, MenuFixture::Dir::Instant, MenuFixture::Dir::Instant);
    }
    // The camera is moved away after the menu is shown, so that only the MenuReady() call below
    // can account for its place.
    s.moveCameraAway();
    level.MenuReady();
    EXPECT_EQ(s.cameraAtViewpoint(), row.moves) << row.name;
  }
}

TEST(LevelCamera, WithoutAMainCameraThereIsNothingToPlace) {
  LevelCameraFixture s;
  // With its camera disabled, the scene offers no main camera, neither when LevelCamera is enabled
  // nor at the first MenuReady().
  s.mainCamera.setEnabled(false);
  auto& level = s.viewpoint.addComponent<LevelCamera>();
  s.show(s.mainTag);
  EXPECT_NO_THROW(level.MenuReady());
  // The earlier miss must not stick: once the camera is enabled again, the same component has to
  // find it.
  s.mainCamera.setEnabled(true);
  s.moveCameraAway();
  level.MenuReady();
  EXPECT_TRUE(s.cameraAtViewpoint());
}

TEST(LevelCamera, WithoutAMenuHelperMenuReadyStopsWithAMissingReference) {
  LevelCameraFixture s;
  auto& level = s.viewpoint.addComponent<LevelCamera>();
  s.show(s.mainTag);
  // The helper is taken away only after the component is enabled and the main menu shown, so the
  // error can come from MenuReady() alone, and it has to come before the camera moves.
  s.f.manager->MenuHelper = nullptr;
  s.moveCameraAway();
  EXPECT_THROW(level.MenuReady(), engine::MissingReferenceError);
  EXPECT_FALSE(s.cameraAtViewpoint());
}

}  // namespace

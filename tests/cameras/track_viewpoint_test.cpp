// Every shipped track's level viewpoint, wired in its own prefab: the main camera goes there when
// the track is made, and again whenever a menu has come in while the main menu is current.
#include <gtest/gtest.h>

#include <string>

#include "events/game_event.h"
#include "fixtures/shipped_content.h"
#include "menus/menu_helper.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/render/camera.h"
#include "tests/menus/menu_fixture.h"

namespace {

using engine::Vec3;

// True when both the place and the rotation agree; the absolute value accepts a quaternion and its
// negative, which turn alike.
bool at(const engine::Transform& camera, const engine::Transform& viewpoint) {
  return glm::length(camera.position() - viewpoint.position()) < 1e-3f &&
         std::abs(glm::dot(camera.rotation(), viewpoint.rotation())) > 0.99999f;
}

// Searches the direct children only and gives the first with that name, or null when there is
// none.
const engine::Transform* child(const engine::Transform& parent, const std::string& name) {
  for (const engine::Transform* c : parent.children()) {
    if (c->gameObject().name() == name) return c;
  }
  return nullptr;
}

TEST(TrackViewpoints, EachTrackShowsItsViewpointWhenTheMainMenuHasComeIn) {
  // The content is loaded once and shared by the five tracks, while each track gets a scene and
  // menus of its own from a fresh MenuFixture.
  fixtures::ShippedContent content;
  auto* menuReady = content.library().findAsset<Vorlo::GameEvents::GameEvent>("events/menu-ready");
  ASSERT_NE(menuReady, nullptr);
  for (int track = 1; track <= 5; ++track) {
    SCOPED_TRACE("Track " + std::to_string(track));
    MenuFixture f;
    content.attach(f.scene);
    // The shipped event replaces the fixture's own, so that what the manager raises reaches the
    // listeners wired in the prefab.
    f.manager->MenuReadyEvent = engine::Ref<Vorlo::GameEvents::GameEvent>(*menuReady);
    MenuFixture::Tag& mainTag = f.tag("Main");
    MenuFixture::Tag& otherTag = f.tag("Other");
    f.menu("MainMenu", &mainTag);
    f.menu("OtherMenu", &otherTag);
    auto& helper = f.scene.createObject("Helper").addComponent<MenuHelper>();
    helper.MainMenuTag = engine::Ref<MenuFixture::Tag>(mainTag);
    f.manager->MenuHelper = engine::Ref<MenuHelper>(helper);
    engine::GameObject& cameraObject = f.scene.createObject("Main Camera");
    // The camera has to exist and carry its tag before the prefab is instantiated, as the
    // viewpoint places it while being made.
    cameraObject.setTag(engine::Camera::kMainCameraTag);
    engine::Transform& camera = cameraObject.addComponent<engine::Camera>().transform();

    engine::Prefab* prefab = engine::Resources::of(f.scene).load("Tracks/Track " + std::to_string(track));
    ASSERT_NE(prefab, nullptr);
    const engine::Transform* viewpoint = child(prefab->instantiate(f.scene).transform(), "Level Camera");
    ASSERT_NE(viewpoint, nullptr);
    EXPECT_TRUE(at(camera, *viewpoint)) << "made: the camera starts at the viewpoint";

    auto showAndMoveAway = [&](MenuFixture::Tag& tag) {
      // Moving the position is enough to make at() fail, so the rotation is left alone.
      camera.setPosition(Vec3(1, 2, 3));
      f.manager->ShowMenu(engine::Ref<MenuFixture::Tag>(tag), MenuFixture::Dir::Left, MenuFixture::Dir::Right);
      f.seconds(1.5f);  // both halves of the slide, then the ready event
    };
    const int readyBefore = f.readyCount;
    // The other menu goes first: the camera must stay away then, which shows that the move after
    // the main menu is not caused by just any menu.
    showAndMoveAway(otherTag);
    EXPECT_FALSE(at(camera, *viewpoint)) << "another menu came in";
    showAndMoveAway(mainTag);
    EXPECT_TRUE(at(camera, *viewpoint)) << "the main menu came in";
    EXPECT_EQ(f.readyCount, readyBefore);  // the fixture's own event was not the one raised
  }
}

}  // namespace

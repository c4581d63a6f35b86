// The content files the game ships load without errors and behave as wired.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "authoring_fixture.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/ads_service.h"
#include "platform/services/headless_interstitial_presenter.h"
#include "platform/services/remote_config.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

std::filesystem::path contentRoot() {
  const char* source = std::getenv("BK_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

class Shipped : public ::testing::Test {
 protected:
  Shipped() { authoring::registerEngineTypes(); }
  void TearDown() override {
    for (engine::GameObject* root : scene.rootObjects()) scene.destroy(*root);
    scene.flushDestroyed();
  }
  std::string errorText() const {
    std::string text;
    for (const auto& e : library.errors().all()) text += e.describe() + "\n";
    return text;
  }
  engine::LogCapture log;
  engine::ContentLibrary library{contentRoot()};
  engine::Scene scene;
  engine::FrameLoop loop{scene};
};

}  // namespace

TEST_F(Shipped, EveryPrefabAndSceneUnderContentLoadsWithoutErrors) {
  library.loadAssets();
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(contentRoot())) {
    const std::string relative = std::filesystem::relative(entry.path(), contentRoot()).generic_string();
    constexpr std::string_view kPrefab = ".prefab.json";
    if (relative.ends_with(kPrefab)) {
      EXPECT_NE(library.loadPrefab(relative.substr(0, relative.size() - kPrefab.size())), nullptr) << relative;
      ++files;
    } else if (relative.ends_with(".scene.json")) {
      EXPECT_FALSE(library.loadScene(relative, scene).empty()) << relative;
      ++files;
    }
  }
  EXPECT_GE(files, 2);
  EXPECT_EQ(library.errors().count(), 0) << errorText();
}

// Every scene the game starts by name, each in a scene of its own and run for a few frames: no
// content error and nothing logged as a warning or an error.
TEST_F(Shipped, EachSceneFileLoadsAndRunsWithNoErrorOrWarning) {
  // Scenes whose content has not landed yet. Each entry must still fail, so that the list empties
  // as soon as the content arrives.
  const std::set<std::string> awaitingContent = {};
  library.loadAssets();
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(contentRoot() / "scenes")) {
    const std::string relative = std::filesystem::relative(entry.path(), contentRoot()).generic_string();
    if (!relative.ends_with(".scene.json")) continue;
    SCOPED_TRACE(relative);
    ++scenes;
    engine::LogCapture sceneLog;
    const int errorsBefore = library.errors().count();
    {
      engine::Scene own;
      library.attach(own);
      // The services the game gives every scene (the game and race scenes need them): a store in
      // memory, the built-in configuration, house ads shown headless.
      own.services().add(std::make_unique<engine::PreferenceStore>(""));
      own.services().add(std::make_unique<engine::RemoteConfig>(engine::RemoteConfigSettings{}));
      auto* presenter = own.services().add(
          std::make_unique<engine::HeadlessInterstitialPresenter>(engine::HeadlessPresenterSettings{}, &own.clock()));
      own.services().add(std::make_unique<engine::AdsService>(engine::HouseAdsSettings{}, presenter));
      engine::FrameLoop ownLoop{own};
      EXPECT_FALSE(library.loadScene(relative, own).empty());
      for (int i = 0; i < 3; ++i) ownLoop.runFrame(1.0f / 60.0f);
    }
    const bool clean = library.errors().count() == errorsBefore && sceneLog.count(engine::LogLevel::Warning) == 0 &&
                       sceneLog.count(engine::LogLevel::Error) == 0;
    if (awaitingContent.count(relative)) {
      EXPECT_FALSE(clean) << "this scene loads cleanly now: remove it from awaitingContent";
      continue;
    }
    EXPECT_TRUE(clean) << errorText();
  }
  EXPECT_GE(scenes, 2);
}

TEST_F(Shipped, CrateIsABoxThatFalls) {
  engine::Prefab* crate = library.loadPrefab("prefabs/Props/Crate");
  ASSERT_NE(crate, nullptr) << errorText();
  engine::GameObject& object = crate->instantiate(scene, engine::Vec3(0.0f, 5.0f, 0.0f), engine::identityRotation());
  ASSERT_NE(object.getComponent<engine::MeshRenderer>()->mesh(), nullptr);
  EXPECT_EQ(object.getComponent<engine::BoxCollider>()->size(), engine::Vec3(1.0f));
  EXPECT_FLOAT_EQ(object.getComponent<engine::Rigidbody>()->mass(), 20.0f);
  for (int i = 0; i < 10; ++i) loop.runFrame(engine::kFixedStepSeconds);
  EXPECT_LT(object.transform().position().y, 5.0f);
}

TEST_F(Shipped, UiTestSceneHidesItsPanelWhenHideIsClicked) {
  const auto roots = library.loadScene("scenes/uitest_content.scene.json", scene);
  ASSERT_EQ(roots.size(), 1u) << errorText();
  loop.runFrame(0.02f);
  engine::GameObject* panel = scene.find("Canvas/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());
  ASSERT_TRUE(engine::UiSystem::ensure(scene).click("Hide"));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(scene.find("Canvas/Status")->getComponent<engine::Text>()->text(), "Panel hidden");
}

// `--scene NAME` falls back to the scene file content/scenes/NAME.scene.json.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/command_line.h"
#include "app/wiring/content_scenes.h"
#include "authoring_fixture.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

// Looks up scenes by name with app::findScene() and runs the builder it returns, first for a name
// that only a scene file has, then for the same name once a code scene is registered under it. The
// content folder is taken from BK_SOURCE_DIR, or from the working directory when that is not set.
// The first test needs the name to be free of a code scene, and the second adds one.
std::string contentDir() {
  const char* source = std::getenv("BK_SOURCE_DIR");
  return (std::filesystem::path(source ? source : ".") / "content").string();
}

}  // namespace

// Does not use ContentTest, whose library is rooted in the temporary directory, because this test
// reads the real content folder. It therefore registers the types itself before anything is built.
TEST(ContentScenes, FileSceneBuildsWhenNoCodeSceneHasTheName) {
  authoring::registerEngineTypes();
  engine::LogCapture log;
  engine::ContentLibrary library(contentDir());
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  library.attach(scene);

  auto builder = app::findScene("uitest_content", contentDir());
  ASSERT_TRUE(builder.has_value());
  app::Options options;
  app::SceneContext context{scene, options};
  (*builder)(context);
  EXPECT_EQ(library.errors().count(), 0);
  loop.runFrame(0.02f);
  engine::GameObject* panel = scene.find("Canvas/Panel");
  ASSERT_NE(panel, nullptr);
  // The file made a canvas, so the scene has a UI system that clicks reach.
  ASSERT_TRUE(engine::UiSystem::ensure(scene).click("Hide"));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(scene.find("Canvas/Status")->getComponent<engine::Text>()->text(), "Panel hidden");
  // The same cleanup as ContentTest::TearDown(), done by hand because this is a plain TEST.
  for (engine::GameObject* root : scene.rootObjects()) scene.destroy(*root);
  scene.flushDestroyed();
}

TEST(ContentScenes, CodeScenesComeFirstAndNamesStayInsideTheScenesFolder) {
  int codeBuilds = 0;
  app::sceneCatalog().add("uitest_content", "code", [&](app::SceneContext&) { ++codeBuilds; });
  engine::Scene scene;
  app::Options options;
  app::SceneContext context{scene, options};
  auto builder = app::findScene("uitest_content", contentDir());
  ASSERT_TRUE(builder.has_value());
  (*builder)(context);
  // The scene file of this name exists too, so the counter is what shows that the code builder was
  // the one returned.
  EXPECT_EQ(codeBuilds, 1);

  // The second name leads out of the scenes folder and back to a file that does exist, so it must
  // be refused for its form and not because nothing is found there.
  for (const char* name : {"no_such_scene", "../scenes/uitest_content", "", "..", "scenes/uitest_content"}) {
    EXPECT_FALSE(app::findScene(name, contentDir()).has_value()) << name;
  }
  // Listed for messages only when no code scene hides them.
  const auto lines = app::describeContentScenes(contentDir());
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "uitest_content: scene file scenes/uitest_content.scene.json") ==
              lines.end());
}

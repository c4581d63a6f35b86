// A keyboard shortcut runs its callback list once per press of its key; a key path that names no
// key is refused when the shortcut is enabled, and the game runs on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_types.h"
#include "events/game_event.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"
#include "platform/input/input_system.h"

namespace {

std::string sceneWithShortcut(const std::string& key) {
  return R"({"objects": [{"name": "Shortcut", "components": [{"type": "KeyShortcut", "fields": {"key": ")" + key +
         R"(", "Response": [{"target": {"asset": "events/restart"}, "method": "Raise"}]}}]}]})";
}

struct ShortcutGame {
  engine::ContentLibrary library{(app::registerGameTypes(engine::TypeRegistry::global()),
                                  std::filesystem::temp_directory_path() / "bk_shortcut_no_such_content")};
  engine::LogCapture log;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  int raises = 0;
  int observer = Vorlo::GameEvents::GameEvent::addRaiseObserver([this](const auto&) { ++raises; });

  explicit ShortcutGame(const std::string& key) {
    library.loadAssetText("shortcut.assets.json",
                          R"({"assets": [{"id": "events/restart", "type": "GameEvent", "name": "Restart"}]})");
    library.attach(scene);
    library.loadSceneText("shortcut.scene.json", sceneWithShortcut(key), scene);
  }
  ~ShortcutGame() { Vorlo::GameEvents::GameEvent::removeRaiseObserver(observer); }
  void press(bool down) {
    engine::InputSystem::of(scene).setControl("<Keyboard>/r", down ? 1.0f : 0.0f);
    for (int i = 0; i < 3; ++i) loop.runFrame(0.02f);
  }
};

TEST(KeyShortcut, RunsItsListOncePerPress) {
  ShortcutGame g("<Keyboard>/r");
  g.press(true);  // held for three frames: one press
  EXPECT_EQ(g.raises, 1);
  g.press(false);
  g.press(true);
  EXPECT_EQ(g.raises, 2);
}

TEST(KeyShortcut, AKeyPathThatNamesNoKeyIsRefusedAndTheGameRunsOn) {
  ShortcutGame g("<Keyboard>/noSuchKey");
  g.press(true);
  EXPECT_EQ(g.raises, 0);
  EXPECT_EQ(g.log.count(engine::LogLevel::Error, "noSuchKey"), 1);
}

}  // namespace

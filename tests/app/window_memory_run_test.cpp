// The window comes back as the player left it: a windowed run remembers its size in the store,
// and the next run opens at the remembered size (and remembers it again).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/prefs/preference_store.h"
#include "run_bikegame.h"

namespace {

bool haveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(WindowMemory, AWindowedRunRemembersItsWindowAndTheNextOneOpensAsItWasLeft) {
  if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is missing (scripts/install-deps installs it)";
  const std::string prefs = tempPath("window.sqlite");
  std::filesystem::remove(prefs);
  const std::string run = "--scene ground --frame-dt 0.05 --frames 5 --prefs " + prefs;
  ASSERT_EQ(runBikegame(run, "xvfb-run -a -s '-screen 0 1920x1080x24'"), 0);
  {
    engine::PreferenceStore store(prefs);
    EXPECT_EQ(store.getInt("Window_Width"), 1280);
    EXPECT_EQ(store.getInt("Window_Height"), 720);
    EXPECT_EQ(store.getInt("Window_Fullscreen", -1), 0);
    store.setInt("Window_Width", 900);
    store.setInt("Window_Height", 600);
  }
  ASSERT_EQ(runBikegame(run, "xvfb-run -a -s '-screen 0 1920x1080x24'"), 0);
  {
    const engine::PreferenceStore store(prefs);
    EXPECT_EQ(store.getInt("Window_Width"), 900) << "the remembered size was not restored";
    EXPECT_EQ(store.getInt("Window_Height"), 600);
  }
  // A one-off size leaves what is remembered alone.
  ASSERT_EQ(runBikegame(run + " --window 640x480", "xvfb-run -a -s '-screen 0 1920x1080x24'"), 0);
  EXPECT_EQ(engine::PreferenceStore(prefs).getInt("Window_Width"), 900);
  std::filesystem::remove(prefs);
}

}  // namespace

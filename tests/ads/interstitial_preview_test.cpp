// The ad test scene as the game runs it, with an ads service: the preview initialises the service,
// loads the interstitial and shows it over the game screen as soon as it is loaded; the game's
// button cannot be pressed through it, and once the ad is closed it can.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/game_types.h"
#include "platform/content/content_library.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/core/type_registry.h"
#include "platform/services/ads_service.h"
#include "platform/ui/ui_system.h"

namespace {

std::filesystem::path contentRoot() {
  const char* source = std::getenv("BK_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

engine::HouseAdsSettings quickAds() {
  engine::HouseAdsSettings settings;
  settings.behaviour.initLatencySeconds = 0.0;
  settings.behaviour.loadLatencySeconds = 0.0;
  settings.behaviour.closeButtonDelaySeconds = 0.0;
  settings.creatives.push_back({"c1", "Downhill season is open", "Ride now", {}});
  return settings;
}

}  // namespace

TEST(InterstitialPreview, TheAdTestSceneShowsItsAdOverTheGameUntilItIsClosed) {
  app::registerGameTypes(engine::TypeRegistry::global());
  engine::LogCapture log;
  engine::ContentLibrary library{contentRoot()};
  library.loadAssets();
  engine::Scene scene;
  library.attach(scene);
  engine::FrameLoop loop{scene};
  engine::AdsService* service = scene.services().add(std::make_unique<engine::AdsService>(quickAds()));
  scene.addSystem(*service, engine::system_order::kServices);
  ASSERT_FALSE(library.loadScene("scenes/adtest.scene.json", scene).empty());

  // The service answers from its own thread: wait for it in real time, a frame at a time.
  for (int i = 0; i < 300 && log.count(engine::LogLevel::Info, "Ad shown") == 0; ++i) {
    loop.runFrame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(log.count(engine::LogLevel::Info, "Ad loaded"), 1);
  ASSERT_EQ(log.count(engine::LogLevel::Info, "Ad shown"), 1);
  loop.runFrame(0.02f);

  engine::UiSystem& ui = engine::UiSystem::of(scene);
  EXPECT_FALSE(ui.click("Next")) << "the ad covers the game's button";
  EXPECT_TRUE(ui.click("HouseAd/Card/Close"));
  loop.runFrame(0.02f);
  EXPECT_EQ(log.count(engine::LogLevel::Info, "Ad closed"), 1);
  EXPECT_TRUE(ui.click("Next"));
  EXPECT_EQ(log.count(engine::LogLevel::Info, "adtest: game button pressed"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
}

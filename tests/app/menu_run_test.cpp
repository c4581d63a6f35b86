// The menu test scene driven by an unscaled script: slides, a pause that freezes a slide, an
// Instant switch made while paused that takes over from the frozen slide, and a slide after the
// resume.
#include <gtest/gtest.h>

#include "tests/app/run_bikegame.h"

TEST(MenuRun, AnUnscaledScriptSwitchesMenusAndDrivesThePausedGame) {
  const std::string script = tempPath("menus.json"), trace = tempPath("menus.jsonl");
  writeText(script, R"({"clock": "unscaled", "steps": [
    {"at": 0.1, "click": "SlideLeft"},
    {"at": 1.3, "click": "Pause"},
    {"at": 1.4, "click": "SlideUp"},
    {"at": 2.4, "click": "Instant"},
    {"at": 2.5, "click": "SlideLeft"},
    {"at": 2.6, "click": "Pause"},
    {"at": 4.0, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --scene menutest --prefs " + tempPath("prefs.db") + " --script " + script +
                        " --trace " + trace),
            0);
  std::vector<nlohmann::json> menus;
  std::vector<double> readyTimes;
  double pausedAt = -1;
  int clicks = 0, refused = 0;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "menu") menus.push_back(line["current"]);
    if (line["kind"] == "event" && line["name"] == "MenuReady") readyTimes.push_back(line["t"]);
    if (line["kind"] == "click") {
      ++clicks;
      if (line["ok"] != true) ++refused;
      if (line["name"] == "Pause" && pausedAt < 0) pausedAt = line["t"];
    }
    if (line["kind"] == "log") {
      EXPECT_NE(line["level"], "error") << line.dump();
    }
  }
  // Each "SlideLeft" picks the one on the menu that is shown (every menu has one).
  EXPECT_EQ(clicks, 6);
  EXPECT_EQ(refused, 0);
  const nlohmann::json null;
  EXPECT_EQ(menus, (std::vector<nlohmann::json>{"First", null, "Second", null, "Third", null, "First"}))
      << "First; slide to Second; Instant to Third while paused, which drops the frozen slide of Second; "
         "Third's own slide to First";
  ASSERT_EQ(readyTimes.size(), 3u);
  // The Instant switch made while paused is ready at once, at the game time of the pause.
  EXPECT_NEAR(readyTimes[1], pausedAt, 1e-9);
  // Third's slide out and First's slide in, a second of game time after the resume.
  EXPECT_NEAR(readyTimes[2], pausedAt + 1.0, 0.05);
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}

// Runs the real executable, as a player or a script would.
#include <gtest/gtest.h>

#include "run_bikegame.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>


TEST(Bikegame, HeadlessRunWritesAWellFormedTrace) {
  const std::string trace = tempPath("trace.jsonl");
  ASSERT_EQ(runBikegame("--headless --frames 10 --prefs " + tempPath("prefs.db") + " --trace " + trace), 0);
  std::ifstream in(trace);
  std::string line;
  int lines = 0;
  nlohmann::json last;
  while (std::getline(in, line)) {
    ++lines;
    const auto j = nlohmann::json::parse(line);  // throws on a malformed line
    ASSERT_TRUE(j.contains("frame") && j.contains("t") && j.contains("kind")) << line;
    if (j["kind"] == "log") {
      EXPECT_TRUE(j["level"] == "info" || j["level"] == "warning" || j["level"] == "error");
      EXPECT_TRUE(j["text"].is_string());
    }
    last = j;
  }
  EXPECT_GE(lines, 2);
  EXPECT_EQ(last["kind"], "end");
  EXPECT_EQ(last["frames"], 10);
  EXPECT_NEAR(last["t"].get<double>(), 10 / 60.0, 1e-6);
  std::filesystem::remove(trace);
}

TEST(Bikegame, ExitCodes) {
  EXPECT_EQ(runBikegame("--help"), 0);
  EXPECT_EQ(runBikegame("--version"), 0);
  EXPECT_EQ(runBikegame("--no-such-option"), 2);
  EXPECT_EQ(runBikegame("--headless --scene no-such-scene --frames 1"), 2);
  EXPECT_NE(runBikegame("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY"), 0) << "no display: a clear refusal, not a crash";
  EXPECT_EQ(runBikegame("--headless --frames 1 --trace /nonexistent-dir/t.jsonl"), 1);
}

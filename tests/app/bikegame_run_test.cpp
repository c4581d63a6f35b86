// Runs the real executable, as a player or a script would.
#include <gtest/gtest.h>

#include "run_bikegame.h"

#include <sys/stat.h>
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
  EXPECT_NE(runBikegame("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY"), 0)
      << "no display: a clear refusal, not a crash";
  EXPECT_EQ(runBikegame("--headless --frames 1 --trace /nonexistent-dir/t.jsonl"), 1);
}

// A FIFO named as the store: the game plays (nothing blocks on it), says why in one line, and
// neither the FIFO nor a file beside it (where a usable store would keep its configuration
// cache) is touched.
TEST(Bikegame, ABadPrefsTargetIsLeftAloneAndTheGamePlays) {
  const std::filesystem::path dir = tempPath("fifo-prefs");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "prefs").string(), beside = (dir / "remote-config-cache.json").string();
  const std::string trace = (dir / "trace.jsonl").string(), config = (dir / "config.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  writeText(beside, R"({"source":1,"config":{}})");
  writeText(config, R"({"AdFrequency": 3})");
  ASSERT_EQ(runBikegame("--headless --frames 10 --prefs " + fifo + " --config " + config + " --trace " + trace), 0);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(readText(beside), R"({"source":1,"config":{}})");
  int errors = 0;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "log" && line["level"] == "error") {
      ++errors;
      EXPECT_NE(line["text"].get<std::string>().find("it is a FIFO, not a preference store; left as it is"),
                std::string::npos);
    }
  }
  EXPECT_EQ(errors, 1);
  std::filesystem::remove_all(dir);
}

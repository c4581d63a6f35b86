// Runs the real executable, as a player or a script would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

int run(const std::string& arguments, const std::string& environment = "") {
  const std::string command = environment + " " + BIKEGAME_EXE + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("bikegame_app_test_" + std::to_string(::getpid()) + name)).string();
}

}  // namespace

TEST(Bikegame, HeadlessRunWritesAWellFormedTrace) {
  const std::string trace = tempPath("trace.jsonl");
  ASSERT_EQ(run("--headless --frames 10 --trace " + trace), 0);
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
  EXPECT_EQ(run("--help"), 0);
  EXPECT_EQ(run("--version"), 0);
  EXPECT_EQ(run("--no-such-option"), 2);
  EXPECT_EQ(run("--headless --scene no-such-scene --frames 1"), 2);
  EXPECT_NE(run("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY"), 0) << "no display: a clear refusal, not a crash";
  EXPECT_EQ(run("--headless --frames 1 --trace /nonexistent-dir/t.jsonl"), 1);
}

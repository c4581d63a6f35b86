// SIGTERM and SIGINT end the game within a second whatever it is doing: riding (an orderly
// shutdown that writes the end of the trace and leaves a sound store) or stuck before the first
// frame (the process ends anyway).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "run_bikegame.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The exit status once `pid` has ended, or -1 when it is still running after `limit` (then it
// is killed, so that no test leaves a game behind).
int waitAtMost(pid_t pid, std::chrono::milliseconds limit) {
  const auto start = Clock::now();
  const auto deadline = start + limit;
  int status = 0;
  while (Clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      std::printf("[ INFO ] ended %lld ms after the signal\n", static_cast<long long>(ms));
      return WIFEXITED(status) ? WEXITSTATUS(status) : 256;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

// Waits until the trace at `path` holds a line containing `text`.
bool waitForTrace(const std::string& path, const std::string& text, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (readText(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The game ends itself 0.8 s after a signal at the latest; the test allows a loaded machine more
// time to schedule it, which still tells a game that ends from one that never does.
constexpr std::chrono::milliseconds kEndWithin{2000};

}  // namespace

TEST(ShutdownSignal, EndsARideInOrder) {
  for (const int signal : {SIGTERM, SIGINT}) {
    const std::string name = signal == SIGTERM ? "sigterm" : "sigint";
    SCOPED_TRACE(name);
    const std::string trace = tempPath(name + ".jsonl"), prefs = tempPath(name + ".db"),
                      script = tempPath(name + ".json");
    writeText(script, R"({"steps": [{"at": 0, "sample": ["tag:Player"], "every": 0.5}]})");
    const pid_t pid = spawnBikegame({"--headless", "--scene", "testground", "--seconds", "1000000", "--prefs", prefs,
                                     "--trace", trace, "--script", script});
    ASSERT_TRUE(waitForTrace(trace, "\"sample\"", std::chrono::seconds(60))) << "the ride did not start";
    ::kill(pid, signal);
    EXPECT_EQ(waitAtMost(pid, kEndWithin), 0) << "0: an orderly stop within the game's own grace period";
    const std::vector<nlohmann::json> lines = readTrace(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["kind"], "end");
    bool logged = false;
    for (const auto& line : lines)
      logged |=
          line.dump().find("Stopping on " + std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT")) != std::string::npos;
    EXPECT_TRUE(logged);
    engine::LogCapture log;
    EXPECT_TRUE(engine::PreferenceStore(prefs).isPersistent());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    fs::remove(trace);
    fs::remove(prefs);
    fs::remove(script);
  }
}

TEST(ShutdownSignal, EndsAGameStuckBeforeItsFirstFrame) {
  // A content folder like the game's, whose house-ads file is a FIFO nobody writes.
  const fs::path content = tempPath("stuck-content");
  fs::remove_all(content);
  fs::create_directories(content / "ads");
  for (const auto& entry : fs::directory_iterator(fs::path(BIKEGAME_SOURCE_DIR) / "content")) {
    if (entry.path().filename() != "ads") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
  }
  ASSERT_EQ(::mkfifo((content / "ads" / "house_ads.json").c_str(), 0600), 0);
  const pid_t pid = spawnBikegame({"--headless", "--scene", "testground", "--seconds", "1000000", "--content",
                                   content.string(), "--prefs", tempPath("stuck.db")});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ::kill(pid, SIGTERM);
  EXPECT_NE(waitAtMost(pid, kEndWithin), -1) << "still running after SIGTERM";
  fs::remove_all(content);
  fs::remove(tempPath("stuck.db"));
}

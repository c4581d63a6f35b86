// SIGTERM and SIGINT end the game within a second whatever it is doing: riding (an orderly
// shutdown that writes the end of the trace and leaves a sound store) or stuck before the first
// frame (the process ends anyway).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

pid_t spawnBikegame(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(BIKEGAME_EXE)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(BIKEGAME_EXE, argv.data());
  ::_exit(127);
}

// The exit status once `pid` has ended, or -1 when it is still running after `limit` (then it
// is killed, so that no test leaves a game behind).
int waitAtMost(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 256;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

bool waitForFile(const std::string& path, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  std::error_code ec;
  while (Clock::now() < deadline) {
    if (fs::file_size(path, ec) > 0 && !ec) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

TEST(ShutdownSignal, EndsARideInOrderWithinASecond) {
  for (const int signal : {SIGTERM, SIGINT}) {
    const std::string name = signal == SIGTERM ? "sigterm" : "sigint";
    SCOPED_TRACE(name);
    const std::string trace = tempPath(name + ".jsonl"), prefs = tempPath(name + ".db");
    const pid_t pid = spawnBikegame({"--headless", "--scene", "testground", "--seconds", "1000000", "--prefs", prefs,
                                     "--trace", trace});
    ASSERT_TRUE(waitForFile(trace, std::chrono::seconds(30))) << "the game did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well into the ride
    ::kill(pid, signal);
    EXPECT_EQ(waitAtMost(pid, std::chrono::milliseconds(1000)), 0);
    const std::vector<nlohmann::json> lines = readTrace(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["kind"], "end");
    bool logged = false;
    for (const auto& line : lines) logged |= line.dump().find("Stopping on " + std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT")) != std::string::npos;
    EXPECT_TRUE(logged);
    engine::LogCapture log;
    EXPECT_TRUE(engine::PreferenceStore(prefs).isPersistent());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    fs::remove(trace);
    fs::remove(prefs);
  }
}

TEST(ShutdownSignal, EndsAGameStuckBeforeItsFirstFrameWithinASecond) {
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
  const int status = waitAtMost(pid, std::chrono::milliseconds(1000));
  EXPECT_NE(status, -1) << "still running a second after SIGTERM";
  fs::remove_all(content);
  fs::remove(tempPath("stuck.db"));
}

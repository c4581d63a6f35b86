// The game killed (SIGKILL) at random moments around the end of a ride that sets a new best time
// on track 1: whatever the moment, the store opens cleanly and holds, for every track, either the
// old best or the new one, never a lost or damaged value.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "tests/app/run_bikegame.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The old bests: track 1's is beaten by the ride, the others must stay as they are.
constexpr float kOldBests[] = {999.0f, 61.25f, 70.5f, 80.75f, 95.125f};

// BK_KILL_RUNS sets the number of killed runs (500 for the full count).
int runCount() {
  const char* wanted = std::getenv("BK_KILL_RUNS");
  return wanted ? std::atoi(wanted) : 100;
}

// Games run side by side (BK_KILL_WORKERS; two, for a two-core machine).
unsigned workerCount() {
  const char* wanted = std::getenv("BK_KILL_WORKERS");
  return wanted ? static_cast<unsigned>(std::max(1, std::atoi(wanted))) : 2u;
}

fs::path scratch() {
  const fs::path shm("/dev/shm");
  return (fs::is_directory(shm) ? shm : fs::temp_directory_path()) / ("bikegame_kill_" + std::to_string(::getpid()));
}

void writeOldStore(const std::string& path) {
  engine::PreferenceStore store(path);
  for (int n = 1; n <= 5; ++n) store.setFloat("Best_" + std::to_string(n), kOldBests[n - 1]);
  ASSERT_TRUE(store.save());
}

// Starts the game on track 1 with the autopilot; it quits shortly after the end-of-level menu
// has offered the time.
pid_t startRide(const std::string& prefs, const std::string& script, const std::string& trace) {
  return spawnBikegame(
      {"--headless", "--track", "1", "--frame-dt", "0.05", "--prefs", prefs, "--script", script, "--trace", trace});
}

// Waits until the game's trace shows the finish (the store follows 2 s of game time later); false
// when the game ended first.
bool waitForTheFinish(pid_t pid, const std::string& trace) {
  for (;;) {
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("\"Level Complete\"") != std::string::npos) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  return status;
}

struct Found {
  bool opened = false;
  std::vector<float> bests;  // -1: missing
};

Found readStore(const fs::path& path) {
  Found found;
  engine::LogCapture log;
  engine::PreferenceStore store(path.string());
  found.opened = store.isPersistent() && log.count(engine::LogLevel::Error) == 0;
  for (int n = 1; n <= 5; ++n) {
    const std::string key = "Best_" + std::to_string(n);
    found.bests.push_back(store.hasKey(key) ? store.getFloat(key) : -1.0f);
  }
  return found;
}

bool movedAside(const fs::path& store) {
  for (const auto& entry : fs::directory_iterator(store.parent_path())) {
    if (entry.path().filename().string().rfind(store.filename().string() + ".corrupt", 0) == 0) return true;
  }
  return false;
}

}  // namespace

TEST(BestTimeKill, AKillAroundTheEndOfARideKeepsTheOldBestOrTheNewOne) {
  const fs::path dir = scratch();
  fs::create_directories(dir);
  const std::string script = (dir / "ride.json").string();
  std::ofstream(script)
      << R"({"clock": "unscaled", "steps": [{"at": 0, "autopilot": true}, {"at": 37.5, "quit": true}]})";
  const std::string oldStore = (dir / "old.db").string();
  writeOldStore(oldStore);

  // One ride to its end: the new best, and how long the game runs on after the finish (it stores
  // the time, then quits half a second later).
  const fs::path calibration = dir / "calibration.db";
  fs::copy_file(oldStore, calibration);
  const std::string calibrationTrace = (dir / "calibration.jsonl").string();
  const pid_t first = startRide(calibration.string(), script, calibrationTrace);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(waitForTheFinish(first, calibrationTrace));
  const auto finished_at = std::chrono::steady_clock::now();
  ASSERT_EQ(waitFor(first), 0);
  const double afterFinish = std::chrono::duration<double>(std::chrono::steady_clock::now() - finished_at).count();
  const Found finished = readStore(calibration);
  ASSERT_TRUE(finished.opened);
  const float newBest = finished.bests[0];
  ASSERT_LT(newBest, kOldBests[0]) << "the ride set no new best";

  const int runs = runCount();
  std::atomic<int> next{0}, keptOld{0}, keptNew{0};
  std::mutex failures;
  std::vector<std::string> faults;
  auto worker = [&](unsigned seed) {
    std::mt19937 random(seed);
    // From the finish to the end of the run: before, during and after the save.
    std::uniform_real_distribution<double> moment(0.0, afterFinish);
    for (int i = next++; i < runs; i = next++) {
      const fs::path store = dir / ("run" + std::to_string(i) + ".db");
      fs::copy_file(oldStore, store);
      const std::string trace = (dir / ("run" + std::to_string(i) + ".jsonl")).string();
      const pid_t pid = startRide(store.string(), script, trace);
      if (pid <= 0) {
        std::lock_guard lock(failures);
        faults.push_back("run " + std::to_string(i) + ": could not start the game");
        continue;
      }
      if (waitForTheFinish(pid, trace)) std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
      ::kill(pid, SIGKILL);
      waitFor(pid);
      const Found found = readStore(store);
      std::string fault;
      if (!found.opened || movedAside(store)) fault = "the store did not open cleanly";
      if (found.bests[0] == kOldBests[0]) ++keptOld;
      else if (found.bests[0] == newBest) ++keptNew;
      else fault += " track 1 holds " + std::to_string(found.bests[0]);
      for (int n = 2; n <= 5; ++n) {
        if (found.bests[n - 1] != kOldBests[n - 1]) fault += " track " + std::to_string(n) + " changed";
      }
      if (!fault.empty()) {
        std::lock_guard lock(failures);
        faults.push_back("run " + std::to_string(i) + ":" + fault);
      } else {
        for (const auto& entry : fs::directory_iterator(dir)) {
          if (entry.path().filename().string().rfind(store.filename().string(), 0) == 0) fs::remove(entry.path());
        }
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < workerCount(); ++w) workers.emplace_back(worker, 1234u + w);
  for (auto& t : workers) t.join();

  for (const auto& fault : faults) ADD_FAILURE() << fault;
  EXPECT_EQ(keptOld + keptNew, runs);
  // Both sides of the save were hit, or the kills missed the moment that matters.
  EXPECT_GT(keptOld.load(), 0);
  EXPECT_GT(keptNew.load(), 0);
  std::printf(
      "kill: %d runs killed, %d kept the old best, %d the new one (%.2f s); %.3f s from the finish to the exit\n", runs,
      keptOld.load(), keptNew.load(), newBest, afterFinish);
  if (faults.empty()) fs::remove_all(dir);
}

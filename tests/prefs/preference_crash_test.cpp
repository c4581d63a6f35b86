// The store against processes that die: a crash after some saves, and SIGKILL at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "temp_dir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;

namespace {

// Runs `body` in a child process that ends with _exit, as a crash would: no destructor runs.
template <class Body>
void crashInChild(Body body) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
}

}  // namespace

TEST(PreferenceCrash, UnsavedWritesAreLostAndSavedOnesKept) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  crashInChild([&] {
    PreferenceStore store(path);
    store.setFloat("Best_1", 50.0f);
    store.setInt("AdAttempts", 2);
    store.save();
    store.setFloat("Best_1", 40.0f);
    store.setInt("Unsaved", 1);
    store.deleteKey("AdAttempts");
    _exit(0);
  });
  PreferenceStore store(path);
  EXPECT_EQ(store.getFloat("Best_1"), 50.0f);
  EXPECT_EQ(store.getInt("AdAttempts"), 2);
  EXPECT_FALSE(store.hasKey("Unsaved"));
}

// Each child continues the counter where the store left it and saves it again and again, with a
// text whose length changes so that pages split and merge; the parent kills it at a random moment.
// Every save is one transaction: the two copies of the counter always agree, and no confirmed save
// is ever lost.
TEST(PreferenceCrash, SigkillDuringSavesNeverDamagesTheStore) {
  // A killed process leaves its writes with the kernel, so the disk's flush speed adds nothing to
  // this test; a memory-backed folder lets each child commit many saves before it dies.
  std::error_code ec;
  TempDir dir(std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "");
  const std::string path = dir.file("prefs.sqlite");
  std::mt19937 random(20240611);
  // Most kills land during saves (after the child says it is ready); some during the opening,
  // where SQLite rolls back what the previous kill left.
  std::uniform_int_distribution<int> killAfterMicros(0, 4000);
  std::uniform_int_distribution<int> percent(0, 99);
  int lastStored = 0;
  int killedMidRun = 0;
  constexpr int kIterations = 200;
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    int confirmed[2];
    ASSERT_EQ(pipe(confirmed), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(confirmed[0]);
      engine::Log::setEchoToStderr(false);
      PreferenceStore store(path);
      const int ready = -1;
      if (write(confirmed[1], &ready, sizeof ready) != sizeof ready) _exit(4);
      for (int counter = store.getInt("a") + 1;; ++counter) {
        store.setInt("a", counter);
        store.setString("padding", std::string(static_cast<std::size_t>(counter * 37 % 3000), 'p'));
        store.setString("key" + std::to_string(counter % 50), std::to_string(counter));
        store.setInt("b", counter);
        if (!store.save()) _exit(3);
        if (write(confirmed[1], &counter, sizeof counter) != sizeof counter) _exit(4);
      }
    }
    close(confirmed[1]);
    int lastConfirmed = lastStored;
    if (percent(random) >= 20) {
      int ready = 0;
      ASSERT_EQ(read(confirmed[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) ++killedMidRun;
    ASSERT_FALSE(WIFEXITED(status)) << "the child stopped by itself, code " << WEXITSTATUS(status);
    for (int value; read(confirmed[0], &value, sizeof value) == sizeof value;) {
      if (value > 0) lastConfirmed = value;
    }
    close(confirmed[0]);

    LogCapture log;
    PreferenceStore store(path);
    ASSERT_TRUE(store.isPersistent());
    ASSERT_EQ(log.count(LogLevel::Error), 0) << "iteration " << iteration;
    const int a = store.getInt("a");
    ASSERT_EQ(store.getInt("b"), a) << "a save was only half applied, iteration " << iteration;
    ASSERT_GE(a, lastConfirmed) << "a confirmed save was lost, iteration " << iteration;
    ASSERT_LE(a, lastConfirmed + 1);  // at most the one save that was committing when killed
    ASSERT_EQ(store.getString("padding").size(), static_cast<std::size_t>(a * 37 % 3000));
    lastStored = a;
  }
  EXPECT_EQ(killedMidRun, kIterations);
  std::printf("[ INFO ] %d saves confirmed over %d kills\n", lastStored, kIterations);
  EXPECT_GT(lastStored, 0) << "no save ever completed: the kills came too early to test anything";
}

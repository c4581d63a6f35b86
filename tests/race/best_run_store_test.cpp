// The best run of each track on the disk: only a better finish replaces it, a refused file counts as
// none, and a game killed while writing a new best leaves a run that reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "race/replay/best_run_store.h"
#include "race/replay/run_file.h"

namespace {

namespace fs = std::filesystem;
using replay::BestRunStore;

// Puts the same number in the header time and in the last pose's distance, so a loaded run shows
// whether its start and its end belong together.
replay::Run finishedIn(float seconds, std::size_t steps = 10) {
  replay::Run run;
  run.header.scene = "trackride";
  run.header.track = 1;
  run.header.outcome = replay::RunOutcome::Finished;
  run.header.finishSeconds = seconds;
  run.header.endStep = static_cast<std::uint32_t>(steps);
  for (std::size_t i = 0; i < steps; ++i) {
    replay::InputStep in;
    in.move.x = static_cast<float>(i % 7) / 7.0f;  // distinct steps: no run-length shortcut
    in.smoothingSeconds = 0.02f;
    run.inputs.push_back(in);
  }
  replay::PoseSample end;
  end.step = run.header.endStep;
  end.distance = seconds;  // marks which run this is
  run.poses.push_back(end);
  return run;
}

class BestRunStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder;
    // emptying it first clears what an earlier process with the same id may have left.
    folder = fs::temp_directory_path() / ("bk-best-runs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

}  // namespace

TEST_F(BestRunStoreTest, OnlyAFasterFinishReplacesTheStoredRun) {
  const BestRunStore store(folder);
  EXPECT_FALSE(store.load(1));
  EXPECT_TRUE(store.offer(1, finishedIn(30.0f)));
  EXPECT_FALSE(store.offer(1, finishedIn(31.0f))) << "slower";
  EXPECT_FALSE(store.offer(1, finishedIn(30.0f))) << "a tie keeps the first";
  // Five seconds would beat the stored 30, so the refusal below can only come from the outcome.
  replay::Run crashed = finishedIn(5.0f);
  crashed.header.outcome = replay::RunOutcome::Crashed;
  EXPECT_FALSE(store.offer(1, crashed)) << "only finished runs count";
  EXPECT_TRUE(store.offer(1, finishedIn(29.5f)));
  EXPECT_TRUE(store.offer(2, finishedIn(50.0f))) << "each track has its own";
  ASSERT_TRUE(store.load(1));
  EXPECT_EQ(store.load(1)->header.finishSeconds, 29.5f);
  EXPECT_EQ(store.load(2)->header.finishSeconds, 50.0f);
  EXPECT_FALSE(BestRunStore({}).offer(1, finishedIn(1.0f))) << "no data folder keeps nothing";
}

TEST_F(BestRunStoreTest, ADamagedStoredRunIsRefusedOnceAndReplacedByTheNextFinish) {
  const BestRunStore store(folder);
  std::ofstream(folder / BestRunStore::fileName(1), std::ios::binary) << "BKRUN garbage";
  engine::LogCapture log;
  EXPECT_FALSE(store.load(1));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("refused"), std::string::npos) << log.lines()[0].text;
  EXPECT_TRUE(store.offer(1, finishedIn(40.0f)));
  EXPECT_EQ(store.load(1)->header.finishSeconds, 40.0f);
}

TEST_F(BestRunStoreTest, AKillDuringTheWriteLeavesARunThatReads) {
  const BestRunStore store(folder);
  constexpr std::size_t kSteps = 20000;  // half a megabyte
  // A whole run is on the disk before the first fork, so a child killed before its first save
  // completes still leaves something to load.
  ASSERT_TRUE(store.save(1, finishedIn(100.0f, kSteps)));
  // Round 0 kills without delay and round 1 after 40 * 940 = 37600 microseconds; the remainder is
  // at most 996, so every delay stays under 40 ms.
  for (int round = 0; round < 60; ++round) {
    // The child sends one byte once its runs are built, so the delay counts from the start of its
    // saving and not from the fork.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Writes new bests, one after the other, until it is killed.
      const replay::Run runs[2] = {finishedIn(99.0f, kSteps), finishedIn(98.0f, kSteps)};
      const char go = 1;
      (void)!::write(ready[1], &go, 1);
      // Calls save and not offer, which would refuse the 99 s run once 98 s is stored. The endless
      // loop also keeps the child from returning into the test runner.
      for (int i = 0;; ++i) store.save(1, runs[i % 2]);
    }
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]), ::close(ready[1]);
    // Kill moments spread over the first few writes.
    std::this_thread::sleep_for(std::chrono::microseconds(40 * ((round * 7919) % 997)));
    ::kill(child, SIGKILL);
    // Waiting for the child's end makes sure it writes no more when the parent loads, and leaves
    // no zombie process behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::optional<replay::Run> run = store.load(1);
    ASSERT_TRUE(run) << "round " << round;
    EXPECT_EQ(run->poses.back().distance, run->header.finishSeconds) << "a whole run, not a mix of two";
  }
}

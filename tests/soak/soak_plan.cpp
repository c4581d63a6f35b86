#include "tests/soak/soak_plan.h"

#include <cmath>

namespace {

// Seconds from the click that starts an attempt to the end of its countdown, measured from the
// game scene's menus (HUD in, menu ready, half a second, four countdown steps).
constexpr double kCountdownAfterMenu = 5.6;
constexpr double kCountdownAfterRestart = 4.6;
// The stats sample of every attempt: inside the countdown, bike spawned, nothing moving yet.
constexpr double kCheckpoint = 2.0;
// Track 1 takes the autopilot about 26.5 s; the end-of-level menu comes 2.5 s after the finish,
// 4.5 s when an interstitial is shown first.
constexpr double kTrackOneRide = 26.5;
constexpr double kEndMenuAfterFinish = 6.0;
// "Once": a period longer than any run.
constexpr double kOnce = 1e9;
// A menu slides in within 0.5 s.
constexpr double kMenuIn = 0.6;

double tenth(double t) { return std::round(t * 100.0) / 100.0; }

}  // namespace

SoakPlan::SoakPlan(int attempts) {
  // The script's autopilot object is made at its first use: made here, before the first sample.
  step(0.5, {{"autopilot", true}});
  step(0.6, {{"autopilot", false}});
  click(1.0, "Play");
  now_ = 1.0 + kMenuIn + 0.4;
  // The first attempt rides the largest track (the most objects), so that the memory it leaves
  // is what the later attempts may not outgrow; then the cycle starts on track 1.
  fromMainMenu(4);
  pauseContinueThenMainMenu(1);
  // The cycle: 20 attempts, a finish every other time round. A track stays loaded while its
  // attempts repeat.
  for (int cycle = 0; static_cast<int>(attempts_.size()) < attempts; ++cycle) {
    auto restarts = [&](int count) {
      for (int i = 0; i < count && static_cast<int>(attempts_.size()) < attempts; ++i) pauseRestart();
    };
    if (cycle % 2 == 0) {
      finish("Next Level", 2);  // track 1 finished; Next Level starts track 2
    } else {
      restarts(1);
      pauseContinueThenMainMenu(2);
    }
    restarts(cycle % 2 == 0 ? 4 : 3);
    pauseContinueThenMainMenu(4);  // back to the main menu, then track 4
    crash();                       // on track 4, then Play Again (or the pause menu's Restart)
    restarts(8);
    pauseContinueThenMainMenu(3);
    restarts(3);
    pauseContinueThenMainMenu(1);
  }
  step(now_ + kCheckpoint + 0.5, {{"quit", true}});
}

void SoakPlan::step(double at, nlohmann::json s) {
  s["at"] = tenth(at);
  steps_.push_back(std::move(s));
}

void SoakPlan::click(double at, const std::string& name, bool required) {
  step(at, {{"click", name}});
  requiredClicks_ += required ? 1 : 0;
}

// An attempt begins at now_ (its click is already in the plan).
void SoakPlan::begin(int track, Start how) {
  track_ = track;
  attempts_.push_back({track, tenth(now_), tenth(now_ + kCheckpoint)});
  step(now_ + kCheckpoint, {{"sample", {"stats"}}, {"every", kOnce}});
  rideAt_ = now_ + (how == Start::Menu ? kCountdownAfterMenu : kCountdownAfterRestart);
}

// The level select is showing: pick the track.
void SoakPlan::fromMainMenu(int track) {
  click(now_, "Track " + std::to_string(track));
  begin(track, Start::Menu);
}

// Track 1 with the autopilot to the finish, then a button of the end-of-level menu.
void SoakPlan::finish(const std::string& endButton, int nextTrack) {
  ++finishes_;
  step(rideAt_, {{"autopilot", true}});
  now_ = rideAt_ + kTrackOneRide + kEndMenuAfterFinish;
  step(now_, {{"autopilot", false}});
  click(now_, endButton);
  begin(nextTrack, Start::Menu);
}

// Track 4 ridden straight at the crates by hand. Whether the bike hits one depends on where the
// ride's small differences take it, so the recovery works either way: Play Again on the crashed
// menu, or, when the bike rode on, the pause menu's Restart (the HUD's Pause cannot be reached
// behind the crashed menu, and after Play Again it restarts the new attempt's countdown).
void SoakPlan::crash() {
  ++crashAttempts_;
  step(rideAt_, {{"hold", "<Keyboard>/shift"}});
  step(rideAt_ + 3.45, {{"hold", "<Keyboard>/d"}});
  step(rideAt_ + 4.05, {{"release", "<Keyboard>/d"}});
  step(rideAt_ + 12.0, {{"release", "<Keyboard>/shift"}});
  click(rideAt_ + 12.5, "Play Again", false);
  click(rideAt_ + 13.5, "Pause", false);
  now_ = rideAt_ + 13.8;
  click(now_, "Restart", false);
  begin(4, Start::Restart);
}

// Pause and Restart: two times in three during the countdown (an impatient player), else after a
// moment of riding.
void SoakPlan::pauseRestart() {
  if (++restarts_ % 3 != 0) {
    const double pauseAt = attempts_.back().checkpoint + 0.2;
    click(pauseAt, "Pause");
    now_ = pauseAt + 0.3;
    click(now_, "Restart");
    begin(track_, Start::Restart);
    return;
  }
  step(rideAt_, {{"hold", "<Keyboard>/shift"}});
  click(rideAt_ + 0.5, "Pause");
  step(rideAt_ + 0.6, {{"release", "<Keyboard>/shift"}});
  now_ = rideAt_ + 0.8;
  click(now_, "Restart");
  begin(track_, Start::Restart);
}

// Pause, Continue, ride on a moment, Pause, Main Menu, Play, the next track.
void SoakPlan::pauseContinueThenMainMenu(int nextTrack) {
  click(rideAt_ + 0.3, "Pause");
  click(rideAt_ + 0.6, "Continue");
  click(rideAt_ + 1.2, "Pause");
  click(rideAt_ + 1.5, "Main Menu");
  click(rideAt_ + 1.5 + kMenuIn + 0.4, "Play");
  now_ = rideAt_ + 1.5 + 2 * (kMenuIn + 0.4);
  fromMainMenu(nextTrack);
}

std::string SoakPlan::script() const { return nlohmann::json{{"clock", "unscaled"}, {"steps", steps_}}.dump(); }

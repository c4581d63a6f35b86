// A long scripted play of the game scene through its real menus, written as one script: each
// attempt starts a ride (from the level select, the end-of-level or crashed menu, or the pause
// menu's Restart) and ends it (a finish with the track autopilot, a crash, a restart from the
// pause menu, the main menu). Every attempt samples "stats" once, at the same moment of its
// countdown, so that the test can compare the counts of attempts on the same track.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct SoakAttempt {
  int track = 1;
  double start = 0.0;       // unscaled time of the click that started it (s)
  double checkpoint = 0.0;  // unscaled time of its stats sample (s)
};

class SoakPlan {
 public:
  // The script of `attempts` attempts: a cycle of finishes, crashes, restarts, pauses, main-menu
  // round trips and track changes, repeated.
  explicit SoakPlan(int attempts);

  const std::vector<SoakAttempt>& attempts() const { return attempts_; }
  int finishes() const { return finishes_; }
  int crashAttempts() const { return crashAttempts_; }
  // Clicks that must press something; the crash attempts' recovery clicks may find nothing.
  int requiredClicks() const { return requiredClicks_; }
  std::string script() const;

 private:
  // The attempt's start: by a menu button (countdown of 5.5 s) or the pause menu's Restart (4.5 s).
  enum class Start { Menu, Restart };

  void step(double at, nlohmann::json step);
  void click(double at, const std::string& name, bool required = true);
  void begin(int track, Start how);
  void fromMainMenu(int track);
  void finish(const std::string& endButton, int nextTrack);
  void crash();
  void pauseRestart();
  void pauseContinueThenMainMenu(int nextTrack);

  nlohmann::json steps_ = nlohmann::json::array();
  std::vector<SoakAttempt> attempts_;
  double now_ = 0.0;     // unscaled time at which the plan stands (s)
  double rideAt_ = 0.0;  // when the current attempt's ride starts (countdown complete) (s)
  int track_ = 1;
  int finishes_ = 0;
  int crashAttempts_ = 0;
  int requiredClicks_ = 0;
  int restarts_ = 0;
};

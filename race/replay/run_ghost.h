// The ghost: on every attempt at a track with a stored best run, a see-through bike and rider ride
// that run alongside, their pose interpolated between the recorded ones; nothing collides with it.
// It waits on the start with the new bike through the countdown and sets off on the step the
// bike's input is released ("GO"), as the run did on its own release, however long the wait before
// was (a first load brings the HUD in, a restart does not). It also
// publishes the live split: the time the rider is behind the ghost at the same distance along the
// road (negative when ahead), a few times a second.
//
// "Race Ghost" (the end-of-level menu) makes the attempt that just ended the ghost of the next
// attempt at its track, whether or not it was a best, and even with the Ghost setting off: the
// player asked for it. Restarts of that attempt (R, Retry, the pause menu's Restart) keep it, as
// they are the same attempt again; once an attempt against it ends (at the finish or in a crash),
// or a different track is ridden, the stored best is the ghost again.
//
// The toggle "Ghost" (preference key "Ghost", 1 or 0, on by default) switches the best run's
// ghost off and on and is kept at once; `ghostToggle`, the settings panel's switch, is set to the
// stored choice when the game starts.
//
// It finds the attempt under way through the scene's RunSession; without one it does nothing.
#pragma once

#include <optional>

#include "events/float_variable.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/toggle.h"
#include "race/race_types.h"
#include "race/replay/run_record.h"

class RunRecorder;

class RunGhost final : public engine::Component {
 public:
  static constexpr const char* kGhostKey = "Ghost";

  // --- Set in the editor ---
  engine::Ref<FloatVariable> Split;     // receives the live split (s); NaN while there is none; optional
  float opacity = 0.35f;                // of the ghost's surfaces (0..1)
  engine::Vec3 tint{0.6f, 0.8f, 1.0f};  // multiplies the ghost's colours
  float splitInterval = 0.25f;          // time between two split updates (s)
  engine::Ref<engine::Toggle> ghostToggle;  // the settings panel's "Ghost" switch; optional

  // The Ghost setting; setting it stores it and saves the store at once.
  bool GhostOn() const { return ghostOn_; }
  void GhostOn(bool on);
  // The attempt that just ended becomes the ghost of its track (the end-of-level "Race Ghost").
  void RaceLastAttempt();

  // The ghost's model while one rides, else null.
  engine::GameObject* ghostModel() const { return model_.get(); }
  // The run the ghost rides, when it rides one.
  const replay::Run* ghostRun() const { return run_ ? &*run_ : nullptr; }

  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);

  void beginAttempt(RunRecorder& recorder);
  void removeModel();
  void placeModel(double step);
  // Steps of the ghost run that match the attempt's `liveStep` (fractional).
  double ghostStepAt(double liveStep);
  void publishSplit(const RunRecorder& recorder);
  std::optional<replay::Run> chooseRun(int track);

  engine::Ref<RunRecorder> recorder_;  // the attempt the ghost rides beside
  engine::Ref<engine::GameObject> model_;
  engine::Ref<engine::Transform> modelHips_;
  std::optional<replay::Run> run_;
  std::optional<replay::Run> raced_;  // chosen with RaceLastAttempt, for track racedTrack_
  int racedTrack_ = 0;
  bool racing_ = false;          // the attempt under way rides raced_
  double baseTime_ = 0.0;        // game time of the attempt's step 0 (s)
  std::size_t ghostGo_ = 0;      // the ghost run's first step with input released
  long long liveGo_ = -1;        // the attempt's, once it has come (-1 before)
  std::size_t liveScanned_ = 0;  // the attempt's steps looked at for it
  float sinceSplit_ = 0.0f;
  bool ghostOn_ = true;
};

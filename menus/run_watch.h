// "Watch" on the end-of-level and crashed menus: the attempt that just ended, played again from
// its recorded poses on an opaque copy of its bike and rider (the wheels, bars, crank and the
// rider's limbs posed from the recording, and after a crash the ragdoll's fall), seen through the
// follow camera, with pause, a quarter speed, restart, and a way back to the menu it came from.
//
// Watching leaves the game as it was at the menu: the game clock stands still (time scale 0), so
// the live bike, the race timer, the managers' delayed calls and ads all wait; the live bike and
// rider (and the ghost) are hidden, not removed; the menu stays the current menu, its panel hidden
// under the watch's controls on their own modal canvas, and the game's own shortcuts (instant
// retry) are off. Back undoes each of these, and the menu shows that attempt's result as before.
// The replay runs on the unscaled clock.
//
// It lives on the game object beside the RunGhost (found at creation) and takes the attempt from
// the scene's RunSession (the recorder whose attempt ended last, on its bike).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "race/replay/run_record.h"

class BicycleCamera;
class RunGhost;
namespace engine {
class MeshRenderer;
class Selectable;
class Text;
}  // namespace engine

class RunWatch final : public engine::Component {
 public:
  // Share of real time the slow motion plays (a quarter speed).
  static constexpr float kSlowSpeed = 0.25f;

  // --- Set in the editor ---
  engine::Ref<BicycleCamera> Camera;                               // the follow camera
  engine::Ref<engine::GameObject> controls;                        // the watch's controls, shown while watching
  std::vector<engine::Ref<engine::GameObject>> hideWhileWatching;  // the menus' panels
  std::vector<engine::Ref<engine::Component>> offWhileWatching;    // the game's shortcuts (instant retry)
  engine::Ref<engine::Text> status;                                // "Paused", "Quarter speed" and the time; optional
  engine::Ref<engine::Text> pauseLabel;  // the pause button's label ("Pause" / "Play"); optional
  engine::Ref<engine::Text> slowLabel;   // the slow button's label ("Slow" / "Full speed"); optional

  // Plays the attempt that ended last; nothing (with a warning) when there is none to watch.
  void Watch();
  // Back to the menu the watch came from.
  void Back();
  // Stops and resumes the replay.
  void TogglePause();
  // Stops the replay; already stopped, nothing (the player leaving the app must not resume it).
  void Pause();
  // The pause key (Space): as TogglePause, unless a control has the focus, which the same key
  // presses (the menus' convention), so one press does one thing.
  void PauseKey();
  // Quarter speed and back to full speed.
  void ToggleSlow();
  // Back to the start of the attempt (pausing and speed unchanged).
  void Restart();

  bool watching() const { return watching_; }
  bool paused() const { return paused_; }
  bool slow() const { return slow_; }
  // Fixed steps of the attempt played so far (fractional).
  double playedSteps() const { return step_; }
  // The copy of the bike that plays the attempt, while watching.
  engine::GameObject* model() const { return model_.get(); }

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  bool takeAttempt();
  void hideLiveBike(engine::GameObject& bike, engine::GameObject* rider);
  void buildModel(engine::GameObject& bike, engine::GameObject* rider, const std::string& hipsPath);
  void poseModel();
  void placeCameraBehind();
  void showState();
  std::string playedTime() const;  // "4.00 s"
  double lastStep() const;

  engine::Ref<RunGhost> ghost_;
  replay::Run run_;
  engine::Ref<engine::GameObject> model_;
  engine::Ref<engine::Transform> modelHips_;
  std::vector<engine::Ref<engine::Transform>> modelRig_;     // in run_.rigParts order; empty where missing
  std::vector<engine::Ref<engine::Transform>> modelMovers_;  // the same for run_.moverParts
  std::vector<engine::Ref<engine::MeshRenderer>> hidden_;    // live renderers switched off
  std::vector<engine::Ref<engine::GameObject>> hiddenPanels_;
  std::vector<engine::Ref<engine::Component>> switchedOff_;
  engine::Ref<engine::Selectable> focusBefore_;
  double step_ = 0.0;
  long long startFrame_ = -1;  // the frame of the last start or restart
  std::string shown_;          // the status text last set
  bool watching_ = false;
  bool paused_ = false;
  bool slow_ = false;
  bool endLogged_ = false;
};

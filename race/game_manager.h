// The one long-lived component that knows the tracks: loads a track by number and announces it with
// game events, keeps every track's best time in the preference store and in the track's shared
// variable, applies the stored sound and quality settings at start, shows the main menu, and holds
// the interstitial frequency that the remote configuration supplies.
//
// Reached through the static Instance and the static best-time operations.
//
// Differences from a plain reading of its description, each a fault mended:
// - a track whose template does not exist is found out before the old track is destroyed: the old
//   track stays, nothing else changes, and the error is logged;
// - writing SfxOn also stores "SFX" and saves the store at once, so a game that the system kills
//   keeps the player's choice (it is still written when the manager is destroyed);
// - a LoadTrack while a load is under way is ignored with a warning: two loads at once would both
//   destroy the same track and leave two new ones in the scene;
// - the stored sound flag sets the listener volume at start, not only the flag: sound switched off
//   used to play at full volume until the settings panel was opened.
#pragma once

#include <string>
#include <vector>

#include "events/enum_tag.h"
#include "events/game_event.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "race/race_types.h"
#include "race/track_details.h"

namespace engine {
class PreferenceStore;
class RemoteConfig;
}  // namespace engine

class GameManager : public engine::Component {
 public:
  // Number of the loaded track, counted from 1. Starts at 1 and keeps its value across scenes.
  static int currentTrackLoaded;
  // The game manager, published when it is created.
  static engine::Ref<GameManager> Instance;

  // One record per track: entry i describes track i + 1.
  std::vector<engine::Ref<::TrackDetails>> TrackDetails;
  // How often an interstitial is shown (read by the ad manager); the remote value replaces it.
  int AdFrequency = 2;

  // Starts loading track `idx` (counted from 1) and returns at once.
  void LoadTrack(int idx);
  // The best time of track `level` from its shared variable (s); 0 means none yet.
  static float GetBestTimeForLevel(int level);
  // Offers a finishing time (s) for track `level`; stores it when it beats the stored best.
  static void StoreBestTime(int level, float time);

  bool SfxOn() const { return mSfxOn; }
  // Stores the flag, sets the listener volume to 1 or 0, and saves the choice at once.
  void SfxOn(bool on);

  // Whether a track load is under way.
  bool isLoading() const { return loading_; }

  void awake() override;
  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);

  // Sent with the configuration request; the game has no attributes to send.
  struct userAttributes {};
  struct appAttributes {};

  engine::Routine LoadTrackRoutine(int idx);
  void LoadBestTimes();
  void OnFetchCompleted();
  engine::PreferenceStore& Prefs() const;
  static std::string BestTimeKey(int level);

  const std::string SFX = "SFX";
  engine::Ref<Vorlo::GameEvents::GameEvent> CleanupGameEvent;    // optional
  engine::Ref<Vorlo::GameEvents::GameEvent> LoadLevelGameEvent;  // required
  engine::Ref<Vorlo::EnumTags::EnumTag> mainMenuTag;             // the menu shown at start
  engine::Ref<engine::GameObject> CurrentTrack;                  // the loaded track's object
  bool mSfxOn = true;

  engine::RemoteConfig* remoteConfig_ = nullptr;  // the scene's service, when it has one
  int fetchSubscription_ = 0;
  bool loading_ = false;
};

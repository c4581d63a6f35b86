/*
 * Binds the race components to the string names under which a type registry knows them, pairing
 * each name with a pointer to a C++ field or method. One function covers the managers of a single
 * attempt and the other covers the rest, calling the first on its way, so one call to the second
 * registers everything. The compiler checks the member pointers but not the strings: a C++ member
 * can be renamed freely here, while a changed string breaks whatever refers to the old one.
 */
#include "race/race_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/picture_description.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "race/bike_crash_manager.h"
#include "race/countdown.h"
#include "race/end_level_manager.h"
#include "race/end_podium.h"
#include "race/game_manager.h"
#include "race/load_level_manager.h"
#include "race/replay/run_ghost.h"
#include "race/replay/run_recorder.h"
#include "race/replay/run_replayer.h"
#include "race/replay/split_label.h"
#include "race/settings.h"
#include "race/setup_controls.h"
#include "race/show_best_time.h"
#include "race/star_rating.h"
#include "race/start_level_manager.h"
#include "race/start_podium.h"
#include "race/track_autopilot.h"
#include "race/track_details.h"
#include "race/track_ride.h"
#include "race/track_start.h"

// The managers of one attempt derive from the event listener, so each keeps its own Event and
// Response besides the operations that other listeners call.
void registerLevelLifecycleTypes(engine::TypeRegistry& registry) {
  using Vorlo::GameEvents::GameEventListener;
  // RaiseCountdownStartGameEvent is private and answers no event, but LoadLevelManager passes that
  // name to invoke and cancelInvoke, so the string here and those two must stay the same. The
  // waitForHud flag is left out because LoadLevel sets it and HudReady clears it.
  registry.add<LoadLevelManager, GameEventListener>("LoadLevelManager")
      .field("LevelLoadedGameEvent", &LoadLevelManager::LevelLoadedGameEvent)
      .field("CountdownStartGameEvent", &LoadLevelManager::CountdownStartGameEvent)
      .method("LoadLevel", &LoadLevelManager::LoadLevel)
      .method("HudReady", &LoadLevelManager::HudReady)
      .method("RaiseCountdownStartGameEvent", &LoadLevelManager::RaiseCountdownStartGameEvent);
  registry.add<StartLevelManager, GameEventListener>("StartLevelManager")
      .field("GameEventBikeSpawned", &StartLevelManager::GameEventBikeSpawned)
      .field("BikePrefab", &StartLevelManager::BikePrefab)
      .field("Timer", &StartLevelManager::Timer)
      .field("Speed", &StartLevelManager::Speed)
      .method("StartLevel", &StartLevelManager::StartLevel)
      .method("StartTimer", &StartLevelManager::StartTimer)
      .method("LevelComplete", &StartLevelManager::LevelComplete)
      .method("Crashed", &StartLevelManager::Crashed);
  // ShowAd is here for the delayed call that LevelComplete and Crashed start by name and Reset
  // cancels by name. No fields are listed: IsComplete and IsCrashed are state of the running
  // attempt, which Reset clears.
  registry.add<EndLevelManager, GameEventListener>("EndLevelManager")
      .method("Reset", &EndLevelManager::Reset)
      .method("LevelComplete", &EndLevelManager::LevelComplete)
      .method("Crashed", &EndLevelManager::Crashed)
      .method("ShowAd", &EndLevelManager::ShowAd)
      .method("ShowEndOfLevel", &EndLevelManager::ShowEndOfLevel);
  registry.add<BikeCrashManager, GameEventListener>("BikeCrashManager").method("Crashed", &BikeCrashManager::Crashed);
  // Countdown needs no methods here: being enabled starts it, and each pop reaches Step through a
  // lambda rather than by name. It derives straight from Component, so no listener base is given.
  registry.add<Countdown>("Countdown")
      .field("CountdownCompleteGameEvent", &Countdown::CountdownCompleteGameEvent)
      .field("glyph", &Countdown::glyph);
  registry.add<TrackStart>("TrackStart")
      .field("track", &TrackStart::track)
      .field("sceneHasTrack", &TrackStart::sceneHasTrack)
      .field("onlyWhenChosen", &TrackStart::onlyWhenChosen);
}

// GameManager names this function as a friend, while Countdown, LoadLevelManager and
// EndLevelManager name registerLevelLifecycleTypes. Moving one of those registrations to the other
// function would stop its private members from compiling.
void registerRaceTypes(engine::TypeRegistry& registry) {
  // The picture is generated when its description is set; the record keeps only the picture.
  registry.add<TrackDetails>("TrackDetails")
      .property(
          "trackSprite", [](const TrackDetails&) { return engine::PictureDescription{}; },
          [](TrackDetails& t, const engine::PictureDescription& d) { t.trackSprite = engine::buildPicture(d); },
          engine::pictureDescriptionProblem)
      .field("bestTime", &TrackDetails::bestTime)
      .field("starTimes", &TrackDetails::starTimes);

  // CurrentTrack should start out as the object of track 1, since currentTrackLoaded begins at 1:
  // LoadTrack(1) then keeps that object and only raises the events, while LoadTrack(2) destroys it
  // and puts the new instance in the field. Entry 0 of TrackDetails belongs to track 1. An
  // AdFrequency set here lasts until the remote fetch completes, which overwrites it, with 0 as
  // the fallback. SfxOn is both a getter and a setter, so the cast picks the setter that takes a
  // bool.
  registry.add<GameManager>("GameManager")
      .field("CleanupGameEvent", &GameManager::CleanupGameEvent)
      .field("LoadLevelGameEvent", &GameManager::LoadLevelGameEvent)
      .field("mainMenuTag", &GameManager::mainMenuTag)
      .field("CurrentTrack", &GameManager::CurrentTrack)
      .field("TrackDetails", &GameManager::TrackDetails)
      .field("AdFrequency", &GameManager::AdFrequency)
      .method("LoadTrack", &GameManager::LoadTrack)
      .method("SfxOn", static_cast<void (GameManager::*)(bool)>(&GameManager::SfxOn));

  registry.add<StarRating>("StarRating")
      .field("trackDetails", &StarRating::trackDetails)
      .field("stars", &StarRating::stars);
  registry.add<ShowBestTime>("ShowBestTime")
      .field("trackIdx", &ShowBestTime::trackIdx)
      .field("suffixSize", &ShowBestTime::suffixSize)
      .field("showNA", &ShowBestTime::showNA)
      .method("UpdateGlyph", &ShowBestTime::UpdateGlyph);

  // This is the global Settings component, not autopilot::Settings, which is a plain struct of
  // tuning numbers and is not registered here.
  registry.add<Settings>("Settings")
      .field("mainMenuDetails", &Settings::mainMenuDetails)
      .field("quality1", &Settings::quality1)
      .field("quality2", &Settings::quality2)
      .field("quality3", &Settings::quality3)
      .field("controlToggles", &Settings::controlToggles)
      .field("sfxToggle", &Settings::sfxToggle)
      .method("SetQuality", &Settings::SetQuality)
      .method("ToggleControls", &Settings::ToggleControls)
      .method("ToggleAudio", &Settings::ToggleAudio)
      .method("OpenSettings", &Settings::OpenSettings)
      .method("CloseSettings", &Settings::CloseSettings);
  registry.add<SetupControls>("SetupControls").field("Controls", &SetupControls::Controls);

  registry.add<StartPodium>("StartPodium").field("bikeStart", &StartPodium::bikeStart);
  // Registered by name alone, as the class is an empty marker with nothing to set or call.
  registry.add<EndPodium>("EndPodium");

  registerLevelLifecycleTypes(registry);
  registry.add<TrackAutopilot>("TrackAutopilot");

  // Method names belong to their type: the finish is answered by Finished here and on RunRecorder,
  // but by LevelComplete on the managers of an attempt, so wiring must use the name its target
  // registers.
  registry.add<TrackRide>("TrackRide")
      .field("track", &TrackRide::track)
      .field("BikePrefab", &TrackRide::BikePrefab)
      .field("chaseDistance", &TrackRide::chaseDistance)
      .field("chaseHeight", &TrackRide::chaseHeight)
      .method("Finished", &TrackRide::Finished)
      .method("Crashed", &TrackRide::Crashed);

  registry.add<RunRecorder>("RunRecorder")
      .field("riderHips", &RunRecorder::riderHips)
      .field("Timer", &RunRecorder::Timer)
      .field("maxPoseInterval", &RunRecorder::maxPoseInterval)
      .field("poseSpeedChange", &RunRecorder::poseSpeedChange)
      .field("poseSteerChange", &RunRecorder::poseSteerChange)
      .field("reserveSeconds", &RunRecorder::reserveSeconds)
      .field("fallSeconds", &RunRecorder::fallSeconds)
      .field("fallPoseSteps", &RunRecorder::fallPoseSteps)
      .field("rigParts", &RunRecorder::rigParts)
      .field("rigMovers", &RunRecorder::rigMovers)
      .method("Finished", &RunRecorder::Finished)
      .method("Crashed", &RunRecorder::Crashed)
      .method("EndAttempt", &RunRecorder::EndAttempt);
  registry.add<RunReplayer>("RunReplayer");
  // GhostOn is cast to the form taking a bool because a bare member pointer cannot choose between
  // overloads.
  registry.add<RunGhost>("RunGhost")
      .field("Split", &RunGhost::Split)
      .field("opacity", &RunGhost::opacity)
      .field("tint", &RunGhost::tint)
      .field("splitInterval", &RunGhost::splitInterval)
      .field("ghostToggle", &RunGhost::ghostToggle)
      .method("GhostOn", static_cast<void (RunGhost::*)(bool)>(&RunGhost::GhostOn))
      .method("RaceLastAttempt", &RunGhost::RaceLastAttempt);
  registry.add<SplitLabel>("SplitLabel")
      .field("Split", &SplitLabel::Split)
      .field("label", &SplitLabel::label)
      .field("aheadColor", &SplitLabel::aheadColor)
      .field("behindColor", &SplitLabel::behindColor)
      .field("evenColor", &SplitLabel::evenColor)
      .field("suffix", &SplitLabel::suffix);
}

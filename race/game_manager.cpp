#include "race/game_manager.h"

#include "menus/menu_manager.h"
#include "platform/audio/audio_engine.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/renderer.h"
#include "platform/services/remote_config.h"
#include "race/track_template.h"

int GameManager::currentTrackLoaded = 1;
engine::Ref<GameManager> GameManager::Instance;

std::string GameManager::BestTimeKey(int level) { return "Best_" + std::to_string(level); }

engine::PreferenceStore& GameManager::Prefs() const {
  auto* store = scene().services().get<engine::PreferenceStore>();
  if (!store) throw engine::MissingReferenceError("GameManager: the scene has no preference store");
  return *store;
}

// --- Start-up ------------------------------------------------------------------------------------

void GameManager::awake() {
  Instance = this;
  remoteConfig_ = scene().services().get<engine::RemoteConfig>();
  if (!remoteConfig_) {
    engine::Log::warning("GameManager: no remote configuration service; AdFrequency stays " +
                         std::to_string(AdFrequency));
    return;
  }
  fetchSubscription_ =
      remoteConfig_->fetchCompleted().addListener([this](const engine::ConfigFetchResult&) { OnFetchCompleted(); });
  // The game sends no user or app attributes (userAttributes and appAttributes are empty).
  remoteConfig_->fetchConfigs({}, {});
}

void GameManager::onEnable() {
  engine::PreferenceStore& prefs = Prefs();
  // The volume follows the stored flag from the start: sound switched off stays off at launch,
  // not only once the settings panel has been opened.
  if (prefs.hasKey(SFX)) {
    mSfxOn = prefs.getInt(SFX) == 1;
    engine::AudioEngine::ensure(scene()).setVolume(mSfxOn ? 1.0f : 0.0f);
  }
  if (prefs.hasKey("Quality")) engine::Renderer::ensure(scene()).setQualityLevel(prefs.getInt("Quality"));
  LoadBestTimes();
}

// Without a menu manager the main menu is not shown and a missing-reference error is logged.
void GameManager::start() { Vorlo::Menus::MenuManager::Instance->ShowMenu(mainMenuTag); }

void GameManager::LoadBestTimes() {
  engine::PreferenceStore& prefs = Prefs();
  for (std::size_t i = 0; i < TrackDetails.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const std::string key = BestTimeKey(n);
    const bool stored = prefs.hasKey(key);
    TrackDetails[i]->bestTime->Value(stored ? prefs.getFloat(key) : 0.0f);
    engine::Log::info("Has " + std::to_string(n) + ": " + (stored ? "True" : "False"));
  }
}

// The fetch's outcome is not looked at: a failed fetch leaves the configuration as it was.
void GameManager::OnFetchCompleted() { AdFrequency = remoteConfig_->getInt("AdFrequency", 0); }

void GameManager::SfxOn(bool on) {
  mSfxOn = on;
  engine::AudioEngine::ensure(scene()).setVolume(on ? 1.0f : 0.0f);
  engine::PreferenceStore& prefs = Prefs();
  prefs.setInt(SFX, on ? 1 : 0);
  prefs.save();
}

void GameManager::onDisable() { loading_ = false; }

void GameManager::onDestroy() {
  if (remoteConfig_) remoteConfig_->fetchCompleted().removeListener(fetchSubscription_);
  if (auto* prefs = scene().services().get<engine::PreferenceStore>()) prefs->setInt(SFX, mSfxOn ? 1 : 0);
}

// --- Best times ----------------------------------------------------------------------------------

float GameManager::GetBestTimeForLevel(int level) {
  return engine::checkedAt(Instance->TrackDetails, level - 1)->bestTime->Value();
}

void GameManager::StoreBestTime(int level, float time) {
  GameManager& manager = *Instance;
  engine::PreferenceStore& prefs = manager.Prefs();
  const std::string key = BestTimeKey(level);
  if (prefs.hasKey(key)) {
    const float stored = prefs.getFloat(key);
    // An equal time is not better.
    if (time >= stored && stored > 0.0f) return;
  }
  engine::checkedAt(manager.TrackDetails, level - 1)->bestTime->Value(time);
  prefs.setFloat(key, time);
  prefs.save();
}

// --- Track loading -------------------------------------------------------------------------------

void GameManager::LoadTrack(int idx) {
  if (loading_) {
    engine::Log::warning("LoadTrack " + std::to_string(idx) + " ignored: a track is still loading");
    return;
  }
  loading_ = true;
  if (!startRoutine(LoadTrackRoutine(idx))) loading_ = false;
}

engine::Routine GameManager::LoadTrackRoutine(int idx) {
  // Clears the flag however the routine ends (finished, failed or stopped).
  struct LoadingFlag {
    bool& flag;
    ~LoadingFlag() { flag = false; }
  } loadingFlag{loading_};

  // 1. Announce the clean-up, then give the old bike a frame to remove itself.
  if (CleanupGameEvent) CleanupGameEvent->Raise();
  co_await engine::WaitFrame{};

  // 2./3. A different track replaces the current one; the same track stays (Play again).
  if (idx != currentTrackLoaded) {
    const std::string path = trackTemplatePath(idx);
    engine::Prefab* track = engine::Resources::of(scene()).load(path);
    if (!track) {
      // Found out before anything is destroyed: the player keeps the track they had.
      engine::Log::error("GameManager: no track template at " + path + "; track " + std::to_string(currentTrackLoaded) +
                         " stays loaded");
      co_return;
    }
    if (engine::GameObject* old = CurrentTrack.get()) scene().destroy(*old);
    co_await engine::WaitFrame{};
    CurrentTrack = &track->instantiate(scene());
    currentTrackLoaded = idx;
  }

  // 4. The track is in place.
  LoadLevelGameEvent->Raise();
}

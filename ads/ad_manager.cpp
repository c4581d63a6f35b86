/*
 * Connects the game's requests for ads to the ads service. On start it initialises the service,
 * whose answer arrives later through callbacks and leads either to the setup and first load of the
 * interstitial or to a log entry. ShowAd depends on the stored request count and the game
 * manager's frequency, and passes due requests to the handler made in awake.
 */
#include "ads/ad_manager.h"

#include <exception>

#include "ads/interstitial_ad.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/ads_service.h"
#include "race/game_manager.h"

namespace Vorlo::Ads {

engine::Ref<AdManager> AdManager::Instance;

AdManager::AdManager() { setExecutionOrder(kExecutionOrder); }

engine::PreferenceStore& AdManager::Prefs() const { return scene().services().require<engine::PreferenceStore>(); }

// --- Creation, start, end ------------------------------------------------------------------------

void AdManager::awake() {
  // 1.
  Instance = this;
  // 2.
  InterstitialAdHandler = std::make_unique<InterstitialAd>();
  // 3.
  engine::PreferenceStore& prefs = Prefs();
  // The count carries on from the last launch. Without a stored key, 0 is written at once, so the
  // key exists from then on.
  if (prefs.hasKey(kAdAttemptsKey)) {
    AdAttempts = prefs.getInt(kAdAttemptsKey);
  } else {
    AdAttempts = 0;
    SaveAdsPlayed();
  }
}

void AdManager::start() { InitServices(); }

// ShowAd raises the count only in memory; disabling the manager is what writes the new total to
// the store.
void AdManager::onDisable() { SaveAdsPlayed(); }

void AdManager::onDestroy() {
  *self_ = nullptr;
  // A newer manager may have taken over Instance in its own awake, and the end of an older one
  // must not clear that.
  if (Instance.get() == this) Instance.reset();
}

void AdManager::SaveAdsPlayed() {
  engine::PreferenceStore& prefs = Prefs();
  prefs.setInt(kAdAttemptsKey, AdAttempts);
  prefs.save();
}

// --- Initialisation ------------------------------------------------------------------------------

void AdManager::InitServices() {
  // The callbacks hold a weak pointer instead of `this`, because the answer may come after the
  // manager is gone. The lock fails once the manager's memory is freed; the inner pointer is null
  // once onDestroy has run.
  const std::weak_ptr<AdManager*> weak = self_;
  try {
    engine::AdsService& service = scene().services().require<engine::AdsService>();
    service.initialize(
        engine::AdsInitOptions{AdDetails->gameId},
        [weak] {
          if (const auto self = weak.lock(); self && *self) (*self)->InitializationComplete();
        },
        [weak](const engine::AdError& error) {
          if (const auto self = weak.lock(); self && *self) (*self)->InitializationFailed(error.message);
        });
  } catch (const std::exception& error) {
    // An exception thrown while starting the service ends in the same place as a failure reported
    // later, so start() carries on.
    InitializationFailed(error.what());
  }
}

void AdManager::InitializationComplete() { SetupAds(); }

// No retry: until the next launch there is no ad object and ShowAd answers false.
void AdManager::InitializationFailed(const std::string& message) {
  engine::Log::error("Initialization Failed: " + message);
}

void AdManager::SetupAds() {
  if (!InterstitialAdHandler) return;
  // The handler is set up before its first load; later loads through LoadInterstitial skip this
  // step.
  InterstitialAdHandler->SetupAd();
  InterstitialAdHandler->Load();
}

// The method is found by name, so this text must match the name registered in registerAdsTypes.
void AdManager::InvokeLoadInterstitial(float delay) { invoke("LoadInterstitial", delay); }

void AdManager::LoadInterstitial() {
  if (InterstitialAdHandler) InterstitialAdHandler->Load();
}

// --- Requests ------------------------------------------------------------------------------------

bool AdManager::ShowAd(AdFormats adType) {
  // 1. Every request counts, whatever its type and outcome; stored at the next save.
  ++AdAttempts;
  // 2. Read at each request: the remote configuration may have changed it.
  GameManager* gameManager = GameManager::Instance.get();
  if (!gameManager) {
    engine::Log::error("AdManager: no game manager, so no ad frequency; no ad shown");
    return false;
  }
  // With a frequency of 3, requests 3, 6 and 9 are due. A launch that begins with a stored count
  // of 7 therefore reaches a due request on its second one.
  const int f = gameManager->AdFrequency;
  // 3.
  if (adType != AdFormats::Interstitial) return false;
  // 4. A frequency of 0 means no ads.
  if (f == 0) return false;
  // 5. A negative frequency counts by its magnitude.
  if (AdAttempts % f != 0) return false;
  // 6.
  return InterstitialAdHandler && InterstitialAdHandler->ShowAd();
}

}  // namespace Vorlo::Ads

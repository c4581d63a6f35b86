/*
 * Carries one interstitial from loading to showing to closing and back to loading. SetupAd has to
 * run first, because it creates the ad object and connects the handlers through which later steps
 * arrive. AdManager::Instance is looked up afresh whenever settings or the retry timer are needed.
 * The impression listener sits on the service and not on the ad, so its subscription number is
 * kept for removing it later.
 */
#include "ads/interstitial_ad.h"

#include <string>

#include "ads/ad_details.h"
#include "ads/ad_manager.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace Vorlo::Ads {

InterstitialAd::~InterstitialAd() {
  // Without this the service would keep a callback holding a dangling `this`. Before SetupAd there
  // is no service and nothing to remove.
  if (service_) service_->impressions().removeListener(impressionSubscription_);
}

void InterstitialAd::SetupAd() {
  AdManager& manager = *AdManager::Instance;
  engine::AdsService& service = manager.scene().services().require<engine::AdsService>();
  // 1. The ad object for the unit of the ad settings.
  ad = service.createInterstitialAd(manager.AdDetails->adUnitId);
  // 2. Its notifications, in this order.
  ad->onLoaded().addListener([this] { AdLoaded(); });
  ad->onFailedToLoad().addListener([this](const engine::AdError& e) { AdFailedLoad(e); });
  ad->onShown().addListener([this] { AdShown(); });
  ad->onFailedToShow().addListener([this](const engine::AdError& e) { AdFailedShow(e); });
  ad->onClosed().addListener([this] { AdClosed(); });
  ad->onClicked().addListener([this] { AdClicked(); });
  // 3. The service-wide impressions (a second setup follows them once, not twice).
  if (service_) service_->impressions().removeListener(impressionSubscription_);
  // Service and subscription number are stored as a pair, since unsubscribing needs both.
  service_ = &service;
  impressionSubscription_ =
      service.impressions().addListener([this](const engine::AdImpression& i) { ImpressionEvent(i); });
}

void InterstitialAd::Load() {
  // Loading without an ad object throws, whereas ShowAd answers the same state with false.
  if (!ad) throw engine::MissingReferenceError("InterstitialAd: Load before SetupAd");
  ad->load();
}

bool InterstitialAd::ShowAd() {
  if (!ad || ad->state() != engine::AdState::Loaded) return false;
  ad->show();
  return true;
}

namespace {

// An event left unset in the ad settings is skipped.
void raiseIfSet(const engine::Ref<Vorlo::GameEvents::GameEvent>& event) {
  if (event) event->Raise();
}

}  // namespace

void InterstitialAd::AdLoaded() { engine::Log::info("Ad loaded"); }

void InterstitialAd::AdFailedLoad(const engine::AdError& error) {
  engine::Log::warning("Failed to load ad");
  engine::Log::warning(error.message);
  // A retry that fails comes back here and schedules another, so attempts go on at this spacing
  // while loads keep failing.
  AdManager::Instance->InvokeLoadInterstitial(kReloadDelaySeconds);
}

void InterstitialAd::AdShown() {
  engine::Log::info("Ad shown!");
  raiseIfSet(AdManager::Instance->AdDetails->AdShowSuccessGameEvent);
}

void InterstitialAd::AdFailedShow(const engine::AdError& error) {
  engine::Log::warning(error.message);
  raiseIfSet(AdManager::Instance->AdDetails->AdShowFailedGameEvent);
}

void InterstitialAd::AdClosed() {
  // The next ad is on its way before anyone hears of the close.
  ad->load();
  engine::Log::info("Ad has closed");
  raiseIfSet(AdManager::Instance->AdDetails->AdClosedGameEvent);
}

void InterstitialAd::AdClicked() { engine::Log::info("Ad has been clicked"); }

void InterstitialAd::ImpressionEvent(const engine::AdImpression& impression) {
  // An impression without data is logged with the word "null".
  const std::string data = impression.data ? impression.data->dump(2) : "null";
  engine::Log::info("Impression event from ad unit id " + impression.adUnitId + " " + data);
}

}  // namespace Vorlo::Ads

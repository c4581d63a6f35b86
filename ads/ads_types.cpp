/*
 * Makes the ad settings, the manager and the preview known to the type registry under fixed names,
 * with the fields and methods that can be reached by name.
 */
#include "ads/ad_details.h"
#include "ads/ad_manager.h"
#include "ads/interstitial_preview.h"
#include "platform/core/type_registry.h"

void registerAdsTypes(engine::TypeRegistry& registry) {
  using Vorlo::Ads::AdDetails;
  using Vorlo::Ads::AdManager;

  registry.add<AdDetails>("AdDetails")
      .field("AdShowSuccessGameEvent", &AdDetails::AdShowSuccessGameEvent)
      .field("AdShowFailedGameEvent", &AdDetails::AdShowFailedGameEvent)
      .field("AdClosedGameEvent", &AdDetails::AdClosedGameEvent)
      .field("gameId", &AdDetails::gameId)
      .field("adUnitId", &AdDetails::adUnitId);
  // LoadInterstitial must stay registered, since InvokeLoadInterstitial calls it by this name. It
  // is private, which is why this function is a friend of AdManager.
  registry.add<AdManager>("AdManager")
      .field("AdDetails", &AdManager::AdDetails)
      .method("InitServices", &AdManager::InitServices)
      .method("InvokeLoadInterstitial", &AdManager::InvokeLoadInterstitial)
      .method("LoadInterstitial", &AdManager::LoadInterstitial);
  registry.add<InterstitialPreview>("InterstitialPreview")
      .field("gameId", &InterstitialPreview::gameId)
      .field("adUnitId", &InterstitialPreview::adUnitId);
}

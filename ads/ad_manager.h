// The one ad manager of the game scene: initialises the ads service with the game's identifier,
// keeps one interstitial loaded, counts every request for an ad in AdAttempts (kept in the
// preference store across launches) and shows an interstitial on every n-th request, n being the
// game manager's AdFrequency read at each request (0: never).
//
// Its creation runs before components of default order, so Instance is set before anything that
// may ask for an ad. ShowAd never fails: every problem turns into false or into one of the events
// of the ad settings.
#pragma once

#include <memory>
#include <string>

#include "ads/ad_details.h"
#include "ads/i_ad_format_handler.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class PreferenceStore;
class TypeRegistry;
}  // namespace engine

void registerAdsTypes(engine::TypeRegistry& registry);

namespace Vorlo::Ads {

class AdManager final : public engine::Component {
 public:
  enum class AdFormats { Interstitial = 0, Reward = 1, Banner = 2 };

  static constexpr int kExecutionOrder = -100;
  // The preference key of the request count.
  static constexpr const char* kAdAttemptsKey = "AdAttempts";

  // The manager, set when it is created; empty before that and once it is destroyed.
  static engine::Ref<AdManager> Instance;

  // The ad settings asset; required.
  engine::Ref<Vorlo::Ads::AdDetails> AdDetails;
  // The interstitial's handler, made with the manager.
  std::unique_ptr<IAdFormatHandler> InterstitialAdHandler;
  // Requests for an ad so far, over every launch of the game (stored under "AdAttempts").
  int AdAttempts = 0;

  AdManager();

  // Counts one request; true when an interstitial was due, loaded and asked to show.
  bool ShowAd(AdFormats adType);
  // Loads the interstitial again after `delay` seconds of game time.
  void InvokeLoadInterstitial(float delay);
  // Starts the asynchronous initialisation of the ads service and returns at once.
  void InitServices();

  void awake() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend void ::registerAdsTypes(engine::TypeRegistry&);

  void SaveAdsPlayed();
  void InitializationComplete();
  void InitializationFailed(const std::string& message);
  void SetupAds();
  void LoadInterstitial();
  engine::PreferenceStore& Prefs() const;

  // Cleared when the manager goes away, so that a late initialisation answer finds nobody.
  std::shared_ptr<AdManager*> self_ = std::make_shared<AdManager*>(this);
};

}  // namespace Vorlo::Ads

// The interstitial format: one ad object of the ads service for the unit in the ad settings,
// loaded again after every close and 20 s after every failed load; its notifications are logged
// and the shown, failed-to-show and closed ones raise the events of the ad settings.
//
// Reaches its settings and the scheduler through AdManager::Instance; the ads service through the
// manager's scene.
#pragma once

#include <memory>

#include "ads/i_ad_format_handler.h"
#include "platform/services/ads_service.h"
#include "platform/services/interstitial_ad.h"

namespace Vorlo::Ads {

class InterstitialAd final : public IAdFormatHandler {
 public:
  // How long after a failed load the next one starts (s, game clock).
  static constexpr float kReloadDelaySeconds = 20.0f;

  InterstitialAd() = default;
  ~InterstitialAd() override;
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  void SetupAd() override;
  void Load() override;
  bool ShowAd() override;

  // The service's ad object; none until SetupAd.
  engine::InterstitialAd* Ad() const { return ad.get(); }

  // Notification handlers.
  void AdLoaded();
  void AdFailedLoad(const engine::AdError& error);
  void AdShown();
  void AdClosed();
  void AdClicked();
  void AdFailedShow(const engine::AdError& error);
  void ImpressionEvent(const engine::AdImpression& impression);

 private:
  std::unique_ptr<engine::InterstitialAd> ad;
  engine::AdsService* service_ = nullptr;  // whose impressions this handler follows
  int impressionSubscription_ = 0;
};

}  // namespace Vorlo::Ads

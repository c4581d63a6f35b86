// Puts one interstitial on screen as soon as it can, for looking at the house ad (the "adtest"
// scene): when it starts it initialises the ads service, creates an interstitial for `adUnitId`,
// loads it and shows it once loaded, logging every notification ("Ad loaded", "Ad shown", "Ad
// clicked", "Ad closed", failures as errors). A headless run gets the house-ad overlay in place of
// the headless presenter, so that the overlay itself is exercised and a script can tap it
// ("HouseAd/Card/CallToAction", "HouseAd/Card/Close").
//
// A scene without an ads service (a content check outside the game) shows nothing and says so.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace engine {
class AdsService;
class InterstitialAd;
}  // namespace engine

class InterstitialPreview final : public engine::Component {
 public:
  // The game's identifier with the ads service.
  std::string gameId = "bikegame-house";
  // The interstitial ad unit shown.
  std::string adUnitId = "Interstitial_Android";

  InterstitialPreview();
  ~InterstitialPreview() override;

  void start() override;

 private:
  void showOverlayEvenHeadless(engine::AdsService& service);
  void createAd(engine::AdsService& service);

  std::unique_ptr<engine::InterstitialAd> ad_;  // dies with the scene's objects, before the service
};

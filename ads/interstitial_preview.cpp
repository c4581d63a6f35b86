/*
 * Runs a chain of callbacks that ends with an interstitial on screen. start picks the presenter
 * and initialises the service, success leads to createAd, and the loaded notification shows the
 * ad. A failure at any of these steps is logged and ends the chain, with no retry.
 */
#include "ads/interstitial_preview.h"

#include "ads/house_ad_presenter.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/services/ads_service.h"
#include "platform/services/interstitial_ad.h"

InterstitialPreview::InterstitialPreview() = default;
// Defined here, where engine::InterstitialAd is a complete type, because the header only declares
// it and unique_ptr needs the full type to delete it.
InterstitialPreview::~InterstitialPreview() = default;

void InterstitialPreview::start() {
  engine::AdsService* service = scene().services().get<engine::AdsService>();
  if (!service) {
    engine::Log::info("InterstitialPreview: no ads service in this scene; no ad is shown");
    return;
  }
  // The presenter is set before initialisation, so it is in place however early the success
  // callback creates the ad.
  showOverlayEvenHeadless(*service);
  const engine::Ref<InterstitialPreview> self(*this);
  service->initialize(
      {gameId},
      [self, service] {
        // Initialisation may finish after this component is gone; the reference then yields null
        // and no ad is created.
        if (InterstitialPreview* preview = self.get()) preview->createAd(*service);
      },
      [](const engine::AdError& error) { engine::Log::error("Initialization Failed: " + error.message); });
}

// The window's runs already have the overlay; a headless run gets one too. Added after the
// service, so destroyed before it; the ad (this object's) goes before both.
void InterstitialPreview::showOverlayEvenHeadless(engine::AdsService& service) {
  HouseAdPresenter* presenter = scene().services().get<HouseAdPresenter>();
  if (!presenter) presenter = scene().services().add(std::make_unique<HouseAdPresenter>(&scene()));
  service.setPresenter(presenter);
}

void InterstitialPreview::createAd(engine::AdsService& service) {
  ad_ = service.createInterstitialAd(adUnitId);
  engine::InterstitialAd& ad = *ad_;
  ad.onLoaded().addListener([&ad] {
    engine::Log::info("Ad loaded");
    ad.show();
  });
  ad.onFailedToLoad().addListener(
      [](const engine::AdError& e) { engine::Log::error("Failed to load ad: " + e.message); });
  ad.onShown().addListener([] { engine::Log::info("Ad shown"); });
  ad.onFailedToShow().addListener(
      [](const engine::AdError& e) { engine::Log::error("Failed to show ad: " + e.message); });
  ad.onClicked().addListener([] { engine::Log::info("Ad clicked"); });
  ad.onClosed().addListener([] { engine::Log::info("Ad closed"); });
  // Loading comes last so that every listener is connected before the first notification can
  // arrive.
  ad.load();
}

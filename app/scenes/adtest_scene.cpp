// The house-ad interstitial on screen: a stand-in game screen, with the ads service initialised,
// one interstitial loaded for "Interstitial_Android" and shown as soon as it is loaded, every
// notification logged. Under a window the ad can be looked at and screenshot; headless, a script
// can tap it ("HouseAd/Card/CallToAction", "HouseAd/Card/Close").
#include <memory>
#include <string>

#include "ads/house_ad_presenter.h"
#include "app/scene_catalog.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/ads_service.h"
#include "platform/services/interstitial_ad.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr const char* kGameId = "bikegame-house";
constexpr const char* kAdUnitId = "Interstitial_Android";

// Initialises the ads service when it starts, then loads the interstitial and shows it once loaded.
class AdTestDriver final : public engine::Component {
 public:
  void start() override {
    engine::AdsService* service = scene().services().get<engine::AdsService>();
    if (!service) {
      engine::Log::error("adtest: no ads service in this scene");
      return;
    }
    const engine::Ref<AdTestDriver> self(*this);
    service->initialize(
        {kGameId},
        [self, service] {
          if (AdTestDriver* driver = self.get()) driver->createAd(*service);
        },
        [](const engine::AdError& error) { engine::Log::error("Initialization Failed: " + error.message); });
  }

 private:
  void createAd(engine::AdsService& service) {
    ad_ = service.createInterstitialAd(kAdUnitId);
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
    ad.load();
  }

  std::unique_ptr<engine::InterstitialAd> ad_;  // dies with the scene's objects, before the service
};

engine::GameObject& widget(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                           engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& object = scene.createObject(name, &parent);
  engine::RectTransform& rect = engine::rectTransformOf(object.transform());
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return object;
}

// Something for the ad to cover: a title and a button that says when it is pressed (it must not
// be while the ad shows).
void buildGameScreen(engine::Scene& scene) {
  engine::GameObject& root = scene.createObject("GameCanvas");
  root.addComponent<engine::Canvas>();
  engine::GameObject& sky = widget(scene, "Background", root.transform(), {0, 0}, {1280, 720});
  engine::rectTransformOf(sky.transform()).setAnchors({0, 0}, {1, 1});
  engine::rectTransformOf(sky.transform()).setSizeDelta({0, 0});
  sky.addComponent<engine::Image>().color = {0.32f, 0.55f, 0.78f, 1.0f};

  auto& title = widget(scene, "Title", root.transform(), {0, 260}, {1000, 80}).addComponent<engine::Text>();
  title.setText("Track 1 complete");
  title.setFontSize(52);
  title.setAlignment(engine::TextAnchor::MiddleCenter);

  engine::GameObject& next = widget(scene, "Next", root.transform(), {0, -220}, {320, 80});
  auto& panel = next.addComponent<engine::Image>();
  panel.sprite = engine::makeRoundedPanel(96, 96, 22);
  panel.sliceBorder = 24;
  panel.color = {0.95f, 0.55f, 0.15f, 1.0f};
  next.addComponent<engine::Button>().onClick.addListener([] { engine::Log::info("adtest: game button pressed"); });
  auto& caption = widget(scene, "Caption", next.transform(), {0, 0}, {320, 80}).addComponent<engine::Text>();
  caption.setText("Next track");
  caption.setFontSize(34);
  caption.setAlignment(engine::TextAnchor::MiddleCenter);
}

void build(app::SceneContext& context) {
  engine::Scene& scene = context.scene;
  engine::UiSystem::ensure(scene);
  buildGameScreen(scene);
  if (engine::AdsService* service = scene.services().get<engine::AdsService>()) {
    // The window's runs already have one; a headless run gets one too, in place of the headless
    // presenter, so that the overlay itself is exercised. Added after the service, so destroyed
    // before it; the ad (an object's) goes before both.
    HouseAdPresenter* presenter = scene.services().get<HouseAdPresenter>();
    if (!presenter) presenter = scene.services().add(std::make_unique<HouseAdPresenter>(&scene));
    service->setPresenter(presenter);
  }
  scene.createObject("Ads").addComponent<AdTestDriver>();
}

const app::SceneRegistration registration("adtest", "a house-ad interstitial shown as soon as it loads", build);

}  // namespace
